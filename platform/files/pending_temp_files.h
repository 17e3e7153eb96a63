#pragma once

#include <string>

namespace files {

// The temporary files of saves in progress, so that a program ending by a signal can remove them
// (a normal return or an exception removes them itself). A handful at most are open at a time;
// a save that finds no free slot just goes unregistered.
void registerPendingTemp(const std::string& path) noexcept;
void forgetPendingTemp(const std::string& path) noexcept;

// Unlinks every registered file. Async-signal-safe: it only reads fixed buffers and calls unlink.
void removePendingTempFiles() noexcept;

// How many are registered (for tests).
int pendingTempCount() noexcept;

}  // namespace files
