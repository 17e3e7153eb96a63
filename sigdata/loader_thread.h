#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace sigdata::detail {

// Loader threads only scan and copy, so they get a small stack: eight of the default 8 MiB
// stacks would count against an address-space limit before any data does.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kLoaderStackBytes = 1u << 20;  // the sanitizer's frames are larger
#else
inline constexpr std::size_t kLoaderStackBytes = 128u << 10;
#endif

// Starts run(arg) on a thread with a stack of kLoaderStackBytes. With `joinable` the caller joins
// it through *joinable; without, it is detached. False when no thread could be started.
bool startLoaderThread(void* (*run)(void*), void* arg, pthread_t* joinable);

// Joins a joinable loader thread, calling whileWaiting (when set) every 100 ms until it ends.
void joinLoaderThread(pthread_t thread, const std::function<void()>& whileWaiting);

}  // namespace sigdata::detail
