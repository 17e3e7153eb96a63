/*
 * Keeps the process-wide backend pointer and an optional hook, and passes stop and shutdown
 * requests on to the backend; with none installed those requests do nothing.
 */
#include "tv/core/screen.h"

#include "tv/core/backend.h"

namespace tv {
namespace {

// Built on first call, so code running during static initialisation finds a constructed pointer.
std::shared_ptr<Backend>& installed() {
    static std::shared_ptr<Backend> backend;
    return backend;
}

void (*signalEndHook)() = nullptr;

}  // namespace

void InstallBackend(std::shared_ptr<Backend> backend) {
    installed() = std::move(backend);
}

std::shared_ptr<Backend> CurrentBackend() {
    return installed();
}

void SetSignalEndHook(void (*hook)()) {
    signalEndHook = hook;
}

void RunSignalEndHook() {
    if (signalEndHook) signalEndHook();
}

void StopIfSignalled() {
    if (installed()) installed()->stopIfSignalled();
}

void ShutdownScreen() {
    if (installed()) installed()->shutdown();
}

}  // namespace tv
