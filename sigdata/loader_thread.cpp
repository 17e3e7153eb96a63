#include "sigdata/loader_thread.h"

namespace sigdata::detail {

bool startLoaderThread(void* (*run)(void*), void* arg, pthread_t* joinable) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool started = pthread_attr_setstacksize(&attr, kLoaderStackBytes) == 0;
    if (started && !joinable)
        started = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0;
    pthread_t id;
    if (started) started = pthread_create(&id, &attr, run, arg) == 0;
    pthread_attr_destroy(&attr);
    if (started && joinable) *joinable = id;
    return started;
}

}  // namespace sigdata::detail
