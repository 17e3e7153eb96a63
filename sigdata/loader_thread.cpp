/*
 * Starts and joins pthreads that have the small loader stack. A thread started with `joinable`
 * must be joined once; a detached one must not be joined.
 */
#include "sigdata/loader_thread.h"

#include <ctime>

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
    // Written on success only; a false return leaves the caller's variable as it was.
    if (started && joinable) *joinable = id;
    return started;
}

void joinLoaderThread(pthread_t thread, const std::function<void()>& whileWaiting) {
    if (!whileWaiting) {
        pthread_join(thread, nullptr);
        return;
    }
    constexpr long kWaitNs = 100L * 1000 * 1000;
    for (;;) {
        // The timed join takes an absolute time, so each round computes a new one. Nanoseconds
        // carry over: 950000000 plus 100000000 gives one more second and 50000000.
        timespec until{};
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_nsec += kWaitNs;
        if (until.tv_nsec >= 1000000000L) {
            until.tv_nsec -= 1000000000L;
            ++until.tv_sec;
        }
        if (pthread_timedjoin_np(thread, nullptr, &until) == 0) return;
        whileWaiting();
    }
}

}  // namespace sigdata::detail
