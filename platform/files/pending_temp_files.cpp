#include "platform/files/pending_temp_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace files {
namespace {

constexpr std::size_t kSlots = 8;
constexpr std::size_t kMaxPath = 4096;

// A slot is claimed before its path is written and marked used only then, so a signal handler
// that runs in between sees either no entry or a whole one, and two threads that save at once
// never share a slot.
enum SlotState { kFree, kClaimed, kUsed };
struct Slot {
    std::atomic<int> state{kFree};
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
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kClaimed)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kUsed);
        return;
    }
}

void forgetPendingTemp(const std::string& path) noexcept {
    for (Slot& slot : slots()) {
        if (slot.state.load() == kUsed && path == slot.path) {
            slot.state.store(kFree);
            return;
        }
    }
}

void removePendingTempFiles() noexcept {
    for (Slot& slot : slots()) {
        if (slot.state.load() != kUsed) continue;
        ::unlink(slot.path);
        slot.state.store(kFree);
    }
}

int pendingTempCount() noexcept {
    int n = 0;
    for (Slot& slot : slots()) n += slot.state.load() == kUsed ? 1 : 0;
    return n;
}

}  // namespace files
