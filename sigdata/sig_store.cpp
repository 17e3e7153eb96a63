/*
 * Supplies the list's memory and takes it back. Nodes are cut from chunks that are freed only
 * whole, so a node given back waits on a free list for reuse. A text outside the images has its
 * own block and must pass through releaseText before releaseAll, which merely zeroes the count.
 */
#include "sigdata/sig_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_image.h"
#include "platform/files/run_time_stop.h"

namespace sigdata::detail {
namespace {

using files::kHugePage;

constexpr std::size_t kFirstChunkNodes = 256;
constexpr std::size_t kLargestChunkNodes = kHugePage / sizeof(TSigNode);

void* allocateOrStop(std::size_t size) {
    void* p = std::malloc(size);
    if (!p) throw files::outOfMemoryStop();
    return p;
}

}  // namespace

// Chunks double up to one huge page, so a small database costs little and a big one few page
// faults.
void NodeChunks::newChunk() {
    std::size_t nodes = chunkSize_ == 0 ? kFirstChunkNodes : chunkSize_ * 2;
    // Expecting 300 nodes makes the first chunk 300 instead of 256, while expecting 100 still
    // gives 256; the cap comes after.
    if (expected_ > nodes) nodes = expected_;
    nodes = std::min(nodes, kLargestChunkNodes);
    // Room in the list first (growing it geometrically), so a chunk that was allocated is never
    // lost.
    if (chunks_.size() == chunks_.capacity())
        chunks_.reserve(std::max<std::size_t>(16, 2 * chunks_.size()));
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

void NodeChunks::moveChunksInto(std::vector<void*>& into) noexcept {
    // Growing the vector here could throw inside a noexcept function and end the program, so room
    // must be reserved beforehand.
    into.insert(into.end(), chunks_.begin(), chunks_.end());
    chunks_.clear();
    chunk_ = nullptr;
    chunkUsed_ = chunkSize_ = expected_ = 0;
}

void NodeChunks::release() noexcept {
    for (void* chunk : chunks_) std::free(chunk);
    chunks_.clear();
    chunk_ = nullptr;
    chunkUsed_ = chunkSize_ = expected_ = 0;
}

const char* allocateText(std::string_view bytes, std::size_t padding, char pad) {
    char* block = static_cast<char*>(allocateOrStop(bytes.size() + padding + 1));
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    std::memset(block + bytes.size(), pad, padding);
    block[bytes.size() + padding] = '\0';
    return block;
}

SigStore::~SigStore() {
    releaseAll();
}

void SigStore::giveBackNode(TSigNode* node) {
    node->Text = nullptr;
    node->Prev = nullptr;
    // Next doubles as the free-list link and takeNode leaves it set, so whoever takes the node
    // must relink it.
    node->Next = freeList_;
    freeList_ = node;
}

void SigStore::reserveChunks(std::size_t count) {
    adopted_.reserve(adopted_.size() + count);
}

const char* SigStore::ownText(std::string_view bytes) {
    const char* text = allocateText(bytes, 0, 0);
    ++ownTexts_;
    return text;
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
    nodes_.release();
    for (void* chunk : adopted_) std::free(chunk);
    adopted_.clear();
    // The listed nodes lay in the chunks just freed; keeping the head would make takeNode hand out
    // freed memory.
    freeList_ = nullptr;
    ownTexts_ = 0;
    images_.clear();
}

}  // namespace sigdata::detail
