#pragma once

#include <cstddef>

namespace sigdata {

inline constexpr std::size_t kMaxPathChars = 79;
inline constexpr std::size_t kMaxSigChars = 1200;     // what the manager lets the user enter
inline constexpr std::size_t kMaxRecordChars = 1201;  // a database record without its NUL
inline constexpr std::size_t kMaxEmailInfoLineChars = 160;
inline constexpr const char* kConfigFileName = "SIGSDB.CFG";

// One sig in memory. Text is the sig's characters followed by a NUL (0 to 1201 characters). Loaded
// texts may live inside the loaded database image; texts added later have blocks of their own.
// Either way the node owns its text: releaseSig and FreeSigs know which is which. Never write
// through Text.
struct TSigNode {
    const char* Text;
    TSigNode* Next;
    TSigNode* Prev;
};

// Links the chain first..last (already linked among themselves, last->Next nullptr) after `tail`,
// the last node of the list that starts at `head` (nullptr: the list is empty); the chain's last
// node becomes the tail.
inline void linkAfterTail(TSigNode*& head, TSigNode*& tail, TSigNode* first, TSigNode* last) {
    first->Prev = tail;
    if (tail)
        tail->Next = first;
    else
        head = first;
    tail = last;
}

}  // namespace sigdata
