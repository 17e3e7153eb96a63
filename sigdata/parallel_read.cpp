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

// The calling thread reads its shares in pieces of this size, checking for a stop between them.
constexpr std::size_t kCheckedPiece = 8u << 20;

// Reads [share.begin, share.end), calling betweenPieces (when set) after every kCheckedPiece.
void read(Share& share, const std::function<void()>* betweenPieces) {
    std::size_t at = share.begin;
    while (at < share.end) {
        if (betweenPieces && *betweenPieces && at > share.begin) (*betweenPieces)();
        const std::size_t piece =
            betweenPieces ? std::min(share.end - at, kCheckedPiece) : share.end - at;
        const ssize_t n = files::sysCalls().pread(share.fd, share.block + at, piece,
                                                  static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a failure, or the file shrank
        at += static_cast<std::size_t>(n);
    }
    share.complete = true;
}

void* readShare(void* arg) {
    read(*static_cast<Share*>(arg), nullptr);
    return nullptr;
}

}  // namespace

bool readInParts(files::FileImage& image, unsigned threads,
                 const std::function<void()>& checkForStop) {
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
    for (Share* share : leftToCaller) read(*share, &checkForStop);
    for (pthread_t id : started) joinLoaderThread(id, checkForStop);
    for (const Share& share : shares)
        if (!share.complete) {
            // Back to an empty image, which the usual read then fills and reports on.
            static_cast<void>(image.filled(0));
            return false;
        }
    return image.filled(size) == files::kOk;
}

}  // namespace sigdata::detail
