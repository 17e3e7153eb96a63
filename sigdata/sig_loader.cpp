#include "sigdata/sig_loader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "sigdata/loader_thread.h"
#include "sigdata/record_scan.h"
#include "sigdata/sig_node.h"
#include "sigdata/sig_reports.h"
#include "sigdata/sig_store.h"
#include "sigdata/state.h"

namespace sigdata::detail {
namespace {

// Where the parts begin: `start`, then just after the first NUL at or past each even share of the
// rest. Fewer parts when NULs are too far apart.
std::vector<std::size_t> partBounds(const char* data, std::size_t size, std::size_t start,
                                    unsigned parts) {
    std::vector<std::size_t> bounds{start};
    for (unsigned k = 1; k < parts; ++k) {
        const std::size_t target = start + (size - start) / parts * k;
        if (target < bounds.back()) continue;
        const void* nul = std::memchr(data + target, 0, size - target);
        if (!nul) break;
        const std::size_t bound =
            static_cast<std::size_t>(static_cast<const char*>(nul) - data) + 1;
        if (bound >= size) break;
        bounds.push_back(bound);
    }
    bounds.push_back(size);
    return bounds;
}

// A part scanned on a thread of its own.
struct PartTask {
    const std::function<void(std::size_t)>* scan;
    std::size_t index;
};

void* scanPartTask(void* arg) {
    const auto* task = static_cast<const PartTask*>(arg);
    (*task->scan)(task->index);
    return nullptr;
}

// Joins every started thread however the scope is left.
class ThreadGroup {
  public:
    explicit ThreadGroup(std::size_t n) {
        threads_.reserve(n);
        tasks_.reserve(n);
    }
    ~ThreadGroup() { joinAll(); }
    void joinAll() noexcept {
        for (pthread_t t : threads_) pthread_join(t, nullptr);
        threads_.clear();
    }
    // Joins every thread, calling checkForStop now and then while they run.
    void joinAll(const std::function<void()>& checkForStop) {
        for (pthread_t t : threads_) joinLoaderThread(t, checkForStop);
        threads_.clear();
    }
    // False when the thread could not be started; the caller then does the work itself.
    bool start(const std::function<void(std::size_t)>& scan, std::size_t index) {
        tasks_.push_back({&scan, index});
        pthread_t id;
        if (!startLoaderThread(scanPartTask, &tasks_.back(), &id)) return false;
        threads_.push_back(id);
        return true;
    }

  private:
    std::vector<pthread_t> threads_;
    std::vector<PartTask> tasks_;  // reserved up front: started threads hold their addresses
};

bool outOfMemory(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const files::RunTimeStop& stop) {
        return stop.code() == files::kOutOfMemory;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Appends the chain of the parts [0, used) after SigCurrent; the store takes their chunks.
void linkParts(SigState& state, std::vector<ScannedRecords>& parts, std::size_t used) {
    SigStore& store = state.store();
    std::size_t chunks = 0;
    for (std::size_t i = 0; i < used; ++i) chunks += parts[i].nodes.chunkCount();
    store.reserveChunks(chunks);  // nothing can fail after this
    TSigNode* last = state.SigHead ? state.SigCurrent : nullptr;
    for (std::size_t i = 0; i < used; ++i) {
        ScannedRecords& part = parts[i];
        store.adoptChunks(part.nodes);
        store.countOwnTexts(part.ownTexts);
        if (!part.head) continue;
        linkAfterTail(state.SigHead, last, part.head, part.tail);
        state.SigCount += part.count;
    }
    state.SigCurrent = last;
}

}  // namespace

unsigned loadThreads(std::size_t size) {
    if (size < kParallelLoadBytes) return 1;
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(hardware, 1u, kMaxLoadThreads);
}

namespace {

// The scan in `threads` parts. False (with nothing built) when a part that counts ran out of
// memory while others held theirs: the parts together may need more than one scan would.
bool appendInParts(SigState& state, const char* data, std::size_t size, std::size_t start,
                   unsigned threads) {
    const std::vector<std::size_t> bounds = partBounds(data, size, start, std::max(threads, 1u));
    const std::size_t partCount = bounds.size() - 1;
    std::vector<ScannedRecords> parts(partCount);
    std::vector<std::exception_ptr> errors(partCount);
    const std::function<void()>& checkForStop = state.options.checkForStop;
    const std::function<void(std::size_t)> scan = [&](std::size_t i) noexcept {
        try {
            scanRecords(data, size, bounds[i], bounds[i + 1], parts[i]);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    // The parts this thread scans may end the program from checkForStop; the others never call it.
    const auto scanHere = [&](std::size_t i) {
        try {
            scanRecords(data, size, bounds[i], bounds[i + 1], parts[i], &checkForStop);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    {
        ThreadGroup group(partCount);
        std::vector<std::size_t> leftToCaller;
        leftToCaller.reserve(partCount);
        for (std::size_t i = 1; i < partCount; ++i)
            if (!group.start(scan, i)) leftToCaller.push_back(i);
        scanHere(0);
        for (std::size_t i : leftToCaller) scanHere(i);
        group.joinAll(checkForStop);
    }

    // The database ends in the first part that met a 26 where a record begins; what failed
    // beyond it was never to be read.
    std::size_t used = 0;
    while (used < partCount) {
        if (errors[used]) {
            for (ScannedRecords& part : parts) part.releaseOwnTexts(data, size);
            if (partCount > 1 && outOfMemory(errors[used])) return false;
            std::rethrow_exception(errors[used]);
        }
        if (parts[used++].endsDatabase) break;
    }
    for (std::size_t i = used; i < partCount; ++i) parts[i].releaseOwnTexts(data, size);
    try {
        linkParts(state, parts, used);
    } catch (...) {
        for (std::size_t i = 0; i < used; ++i) parts[i].releaseOwnTexts(data, size);
        throw;
    }
    return true;
}

}  // namespace

void appendRecords(SigState& state, const char* data, std::size_t size, std::size_t start,
                   unsigned threads) {
    if (start >= size) return;
    if (threads > 1 && appendInParts(state, data, size, start, threads)) return;
    appendInParts(state, data, size, start, 1);
}

}  // namespace sigdata::detail
