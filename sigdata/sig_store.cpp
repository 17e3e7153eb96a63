#include "sigdata/sig_store.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "platform/files/run_time_stop.h"

namespace sigdata::detail {
namespace {

constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kFirstChunkNodes = 256;
constexpr std::size_t kLargestChunkNodes = kHugePage / sizeof(TSigNode);

void* allocateOrStop(std::size_t size) {
    void* p = std::malloc(size);
    if (!p) throw files::outOfMemoryStop();
    return p;
}

}  // namespace

SigStore::~SigStore() {
    releaseAll();
}

// Chunks double up to one huge page, so a small database costs little and a big one few page
// faults.
void SigStore::newChunk() {
    std::size_t nodes = chunkSize_ == 0 ? kFirstChunkNodes : chunkSize_ * 2;
    if (expected_ > nodes) nodes = expected_;
    nodes = std::min(nodes, kLargestChunkNodes);
    void* p = nullptr;
    if (nodes == kLargestChunkNodes) {
        p = std::aligned_alloc(kHugePage, kHugePage);
        if (!p) throw files::outOfMemoryStop();
        madvise(p, kHugePage, MADV_HUGEPAGE);
    } else {
        p = allocateOrStop(nodes * sizeof(TSigNode));
    }
    chunks_.push_back(p);
    chunk_ = static_cast<TSigNode*>(p);
    chunkSize_ = nodes;
    chunkUsed_ = 0;
}

void SigStore::expectNodes(std::size_t count) {
    expected_ = count;
}

void SigStore::giveBackNode(TSigNode* node) {
    node->Text = nullptr;
    node->Prev = nullptr;
    node->Next = freeList_;
    freeList_ = node;
}

const char* SigStore::ownText(std::string_view bytes) {
    return ownPaddedText(bytes, 0, 0);
}

const char* SigStore::ownPaddedText(std::string_view bytes, std::size_t padding, char pad) {
    char* block = static_cast<char*>(allocateOrStop(bytes.size() + padding + 1));
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    std::memset(block + bytes.size(), pad, padding);
    block[bytes.size() + padding] = '\0';
    ++ownTexts_;
    return block;
}

void SigStore::releaseText(const char* text) {
    if (!text) return;
    for (const auto& image : images_)
        if (image->contains(text)) return;
    std::free(const_cast<char*>(text));
    --ownTexts_;
}

void SigStore::adoptImage(std::unique_ptr<files::FileImage> image) {
    images_.push_back(std::move(image));
}

void SigStore::releaseAll() {
    for (void* chunk : chunks_) std::free(chunk);
    chunks_.clear();
    chunk_ = nullptr;
    chunkUsed_ = chunkSize_ = expected_ = 0;
    freeList_ = nullptr;
    ownTexts_ = 0;
    images_.clear();
}

// Never destroyed: a program that ends without FreeSigs (a run-time stop) keeps its list reachable.
SigStore& store() {
    static SigStore* instance = new SigStore;
    return *instance;
}

}  // namespace sigdata::detail
