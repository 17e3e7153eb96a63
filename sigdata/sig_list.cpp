#include "sigdata/sig_list.h"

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
}

void unlinkSig(TSigNode* node) {
    if (node->Prev)
        node->Prev->Next = node->Next;
    else
        SigHead = node->Next;
    if (node->Next) node->Next->Prev = node->Prev;
    if (SigCurrent == node) SigCurrent = node->Prev ? node->Prev : node->Next;
    node->Next = node->Prev = nullptr;
    if (SigCount > 0) --SigCount;
}

void releaseSig(TSigNode* node) {
    if (!node) return;
    detail::store().releaseText(node->Text);
    detail::store().giveBackNode(node);
}

}  // namespace sigdata
