#include "sigdata/sig_list.h"

#include <cstring>

#include "sigdata/sig_position.h"
#include "sigdata/sig_store.h"

namespace sigdata {

TSigNode* newSigNode(std::string_view text) {
    if (text.size() > kMaxRecordChars) text = text.substr(0, kMaxRecordChars);
    const char* block = detail::store().ownText(text);
    TSigNode* node = detail::store().takeNode();
    *node = TSigNode{block, nullptr, nullptr};
    return node;
}

void insertAfterCurrent(TSigNode* node) {
    const std::size_t index = SigHead && SigCurrent ? currentIndex() + 1 : 0;
    if (!SigHead || !SigCurrent) {
        // An empty list (or one with no current node): the node goes first.
        node->Prev = nullptr;
        node->Next = SigHead;
        if (SigHead) SigHead->Prev = node;
        SigHead = node;
    } else {
        node->Prev = SigCurrent;
        node->Next = SigCurrent->Next;
        if (node->Next) node->Next->Prev = node;
        SigCurrent->Next = node;
    }
    SigCurrent = node;
    ++SigCount;
    notePosition(node, index);
}

void unlinkSig(TSigNode* node) {
    const bool wasCurrent = SigCurrent == node;
    const std::size_t index = wasCurrent ? currentIndex() : 0;
    const bool hadPrev = node->Prev != nullptr;
    if (node->Prev)
        node->Prev->Next = node->Next;
    else
        SigHead = node->Next;
    if (node->Next) node->Next->Prev = node->Prev;
    if (SigCurrent == node) SigCurrent = node->Prev ? node->Prev : node->Next;
    node->Next = node->Prev = nullptr;
    if (SigCount > 0) --SigCount;
    if (wasCurrent && SigCurrent) {
        notePosition(SigCurrent, hadPrev ? index - 1 : index);
    } else if (!wasCurrent) {
        // The remembered node may lie after the one removed.
        detail::forgetPosition();
    }
}

void releaseSig(TSigNode* node) {
    if (!node) return;
    detail::store().releaseText(node->Text);
    detail::store().giveBackNode(node);
}

std::string_view nodeText(const TSigNode* node) {
    return {node->Text, strnlen(node->Text, kMaxRecordChars)};
}

void replaceSigText(TSigNode* node, std::string_view text) {
    if (text.size() > kMaxRecordChars) text = text.substr(0, kMaxRecordChars);
    const char* block = detail::store().ownText(text);
    detail::store().releaseText(node->Text);
    node->Text = block;
}

TSigNode* nodeAt(std::size_t index) {
    TSigNode* node = SigHead;
    while (node && index-- > 0) node = node->Next;
    return node;
}

}  // namespace sigdata
