#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files/file_image.h"
#include "sigdata/sig_node.h"

namespace sigdata::detail {

// Nodes from chunks that double up to one huge page. One owner at a time: a load gives each of its
// threads a NodeChunks of its own and hands the chunks to the store when it links the list.
// Out of memory throws RunTimeStop 203.
class NodeChunks {
  public:
    NodeChunks() = default;
    ~NodeChunks() { release(); }
    NodeChunks(const NodeChunks&) = delete;
    NodeChunks& operator=(const NodeChunks&) = delete;

    TSigNode* take() {
        if (chunkUsed_ == chunkSize_) newChunk();
        return &chunk_[chunkUsed_++];
    }
    // About to take this many nodes: large loads go straight to big chunks.
    void expect(std::size_t count) { expected_ = count; }

    std::size_t chunkCount() const { return chunks_.size(); }
    // Moves every chunk to `into` (which has room for them) and starts afresh.
    void moveChunksInto(std::vector<void*>& into) noexcept;
    void release() noexcept;

  private:
    void newChunk();

    std::vector<void*> chunks_;
    TSigNode* chunk_ = nullptr;
    std::size_t chunkUsed_ = 0;
    std::size_t chunkSize_ = 0;
    std::size_t expected_ = 0;
};

// bytes followed by `padding` bytes of value `pad`, NUL-terminated, in a block of its own. Safe on
// any thread; the store counts it once it is handed over (SigStore::countOwnTexts).
const char* allocateText(std::string_view bytes, std::size_t padding, char pad);

// Where the list's memory comes from: nodes from pooled chunks (with a free list for deleted ones),
// texts either inside a loaded database image or in blocks of their own. Out of memory throws
// RunTimeStop 203.
class SigStore {
  public:
    SigStore() = default;
    ~SigStore();
    SigStore(const SigStore&) = delete;
    SigStore& operator=(const SigStore&) = delete;

    TSigNode* takeNode() {
        if (freeList_) {
            TSigNode* node = freeList_;
            freeList_ = node->Next;
            return node;
        }
        return nodes_.take();
    }
    void giveBackNode(TSigNode* node);

    // Makes room for `count` more adopted chunks, so that adoptChunks cannot fail.
    void reserveChunks(std::size_t count);
    // Takes over the chunks of a load (after reserveChunks for them).
    void adoptChunks(NodeChunks& chunks) noexcept { chunks.moveChunksInto(adopted_); }

    // A NUL-terminated copy of bytes in a block of its own.
    const char* ownText(std::string_view bytes);
    // Texts made by allocateText that the list now holds.
    void countOwnTexts(std::size_t count) { ownTexts_ += count; }
    // Frees a text unless it lives in a loaded image (those go with the image).
    void releaseText(const char* text);

    // Texts with blocks of their own that are not released yet.
    std::size_t ownTextCount() const { return ownTexts_; }

    void adoptImage(std::unique_ptr<files::FileImage> image);

    // Frees every chunk and image. Texts of their own must have been released before.
    void releaseAll();

  private:
    NodeChunks nodes_;
    std::vector<void*> adopted_;
    TSigNode* freeList_ = nullptr;
    std::size_t ownTexts_ = 0;
    std::vector<std::unique_ptr<files::FileImage>> images_;
};

}  // namespace sigdata::detail
