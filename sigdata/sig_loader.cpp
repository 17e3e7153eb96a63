#include "sigdata/sig_loader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include "sigdata/record_scan.h"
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

// Joins every started thread however the scope is left.
class ThreadGroup {
  public:
    ~ThreadGroup() { joinAll(); }
    void joinAll() noexcept {
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }
    // False when no thread could be started; the caller then does the work itself.
    template <typename F>
    bool start(F work) {
        try {
            threads_.emplace_back(work);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    void reserve(std::size_t n) { threads_.reserve(n); }

  private:
    std::vector<std::thread> threads_;
};

// Appends the chain of the parts [0, used) after SigCurrent; the store takes their chunks.
void linkParts(std::vector<ScannedRecords>& parts, std::size_t used) {
    SigStore& store = detail::store();
    std::size_t chunks = 0;
    for (std::size_t i = 0; i < used; ++i) chunks += parts[i].nodes.chunkCount();
    store.reserveChunks(chunks);  // nothing can fail after this
    TSigNode* last = SigHead ? SigCurrent : nullptr;
    for (std::size_t i = 0; i < used; ++i) {
        ScannedRecords& part = parts[i];
        store.adoptChunks(part.nodes);
        store.countOwnTexts(part.ownTexts);
        if (!part.head) continue;
        part.head->Prev = last;
        if (last)
            last->Next = part.head;
        else
            SigHead = part.head;
        last = part.tail;
        SigCount += part.count;
    }
    SigCurrent = last;
}

}  // namespace

unsigned loadThreads(std::size_t size) {
    if (size < kParallelLoadBytes) return 1;
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(hardware, 1u, kMaxLoadThreads);
}

void appendRecords(const char* data, std::size_t size, std::size_t start, unsigned threads) {
    if (start >= size) return;
    const std::vector<std::size_t> bounds = partBounds(data, size, start, std::max(threads, 1u));
    const std::size_t partCount = bounds.size() - 1;
    std::vector<ScannedRecords> parts(partCount);
    std::vector<std::exception_ptr> errors(partCount);
    auto scan = [&](std::size_t i) noexcept {
        try {
            scanRecords(data, size, bounds[i], bounds[i + 1], parts[i]);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    {
        ThreadGroup group;
        group.reserve(partCount - 1);
        std::vector<std::size_t> leftToCaller;
        leftToCaller.reserve(partCount);
        for (std::size_t i = 1; i < partCount; ++i)
            if (!group.start([&scan, i] { scan(i); })) leftToCaller.push_back(i);
        scan(0);
        for (std::size_t i : leftToCaller) scan(i);
        group.joinAll();
    }

    // The database ends in the first part that met a 26 where a record begins; what failed
    // beyond it was never to be read.
    std::size_t used = 0;
    while (used < partCount) {
        if (errors[used]) {
            for (ScannedRecords& part : parts) part.releaseOwnTexts(data, size);
            std::rethrow_exception(errors[used]);
        }
        if (parts[used++].endsDatabase) break;
    }
    for (std::size_t i = used; i < partCount; ++i) parts[i].releaseOwnTexts(data, size);
    try {
        linkParts(parts, used);
    } catch (...) {
        for (std::size_t i = 0; i < used; ++i) parts[i].releaseOwnTexts(data, size);
        throw;
    }
}

}  // namespace sigdata::detail
