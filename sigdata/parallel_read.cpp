#include "sigdata/parallel_read.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"
#include "sigdata/loader_thread.h"
#include "sigdata/sig_loader.h"

namespace sigdata::detail {
namespace {

// Shares begin at multiples of this, so that no huge page is shared by two threads.
constexpr std::size_t kShareAlign = files::kHugePage;

struct Share {
    int fd = -1;
    char* block = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool complete = false;
};

void* readShare(void* arg) {
    auto* share = static_cast<Share*>(arg);
    std::size_t at = share->begin;
    while (at < share->end) {
        const ssize_t n = files::sysCalls().pread(share->fd, share->block + at, share->end - at,
                                                  static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return nullptr;  // a failure, or the file shrank
        at += static_cast<std::size_t>(n);
    }
    share->complete = true;
    return nullptr;
}

}  // namespace

bool readInParts(files::FileImage& image, unsigned threads) {
    const std::size_t size = image.sizeWhenOpened();
    if (!image.regularFile() || threads < 2 || size < kParallelLoadBytes) return false;
    char* block = image.prepareFill();
    const std::size_t step = (size / threads + kShareAlign - 1) / kShareAlign * kShareAlign;
    std::vector<Share> shares;
    for (std::size_t begin = 0; begin < size; begin += step)
        shares.push_back({image.descriptor(), block, begin, std::min(size, begin + step), false});
    std::vector<pthread_t> started;
    std::vector<Share*> leftToCaller{&shares[0]};
    for (std::size_t i = 1; i < shares.size(); ++i) {
        pthread_t id;
        if (startLoaderThread(readShare, &shares[i], &id))
            started.push_back(id);
        else
            leftToCaller.push_back(&shares[i]);
    }
    for (Share* share : leftToCaller) readShare(share);
    for (pthread_t id : started) pthread_join(id, nullptr);
    for (const Share& share : shares)
        if (!share.complete) {
            image.filled(0);
            return false;
        }
    return image.filled(size) == files::kOk;
}

}  // namespace sigdata::detail
