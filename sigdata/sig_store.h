#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files/file_image.h"
#include "sigdata/state.h"

namespace sigdata::detail {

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
        if (chunkUsed_ == chunkSize_) newChunk();
        return &chunk_[chunkUsed_++];
    }
    void giveBackNode(TSigNode* node);

    // About to add this many nodes: large loads go straight to big chunks.
    void expectNodes(std::size_t count);

    // A NUL-terminated copy of bytes in a block of its own.
    const char* ownText(std::string_view bytes);
    // bytes followed by `padding` bytes of value `pad`, NUL-terminated, in a block of its own.
    const char* ownPaddedText(std::string_view bytes, std::size_t padding, char pad);
    // Frees a text unless it lives in a loaded image (those go with the image).
    void releaseText(const char* text);

    // Texts with blocks of their own that are not released yet.
    std::size_t ownTextCount() const { return ownTexts_; }

    void adoptImage(std::unique_ptr<files::FileImage> image);

    // Frees every chunk and image. Texts of their own must have been released before.
    void releaseAll();

  private:
    void newChunk();

    std::vector<void*> chunks_;
    TSigNode* chunk_ = nullptr;
    std::size_t chunkUsed_ = 0;
    std::size_t chunkSize_ = 0;
    std::size_t expected_ = 0;
    TSigNode* freeList_ = nullptr;
    std::size_t ownTexts_ = 0;
    std::vector<std::unique_ptr<files::FileImage>> images_;
};

SigStore& store();

}  // namespace sigdata::detail
