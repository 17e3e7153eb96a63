#include "platform/files/pending_temp_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace files {
namespace {

constexpr std::size_t kSlots = 8;
constexpr std::size_t kMaxPath = 4096;

// A slot's path is written while it is free and only then marked used, so a signal handler that
// runs in between sees either no entry or a whole one.
struct Slot {
    std::atomic<bool> used{false};
    char path[kMaxPath] = {};
};

std::array<Slot, kSlots>& slots() {
    static std::array<Slot, kSlots> table;
    return table;
}

}  // namespace

void registerPendingTemp(const std::string& path) noexcept {
    if (path.empty() || path.size() >= kMaxPath) return;
    for (Slot& slot : slots()) {
        if (slot.used.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);
        return;
    }
}

void forgetPendingTemp(const std::string& path) noexcept {
    for (Slot& slot : slots()) {
        if (slot.used.load() && path == slot.path) {
            slot.used.store(false);
            return;
        }
    }
}

void removePendingTempFiles() noexcept {
    for (Slot& slot : slots()) {
        if (!slot.used.load()) continue;
        ::unlink(slot.path);
        slot.used.store(false);
    }
}

int pendingTempCount() noexcept {
    int n = 0;
    for (Slot& slot : slots()) n += slot.used.load() ? 1 : 0;
    return n;
}

}  // namespace files
