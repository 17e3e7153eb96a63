#pragma once

#include <cstddef>
#include <string_view>

#include "sigdata/state.h"

namespace sigdata {

// A new node, not yet linked, with its own copy of text (at most kMaxRecordChars bytes are kept).
// Out of memory is a run-time stop (203).
TSigNode* newSigNode(SigState& state, std::string_view text);

// Links node directly after SigCurrent (as SigHead when the list is empty), makes it SigCurrent and
// adds 1 to SigCount.
void insertAfterCurrent(SigState& state, TSigNode* node);

// Unlinks node from the list and subtracts 1 from SigCount; SigHead follows. When node was
// SigCurrent, SigCurrent becomes its Prev, or its Next when it had no Prev, or nothing. The node is
// not released.
void unlinkSig(SigState& state, TSigNode* node);

// Releases an unlinked node and its text (whether loaded or added).
void releaseSig(SigState& state, TSigNode* node);

// The node's text as the list holds it (at most kMaxRecordChars bytes).
std::string_view nodeText(const TSigNode* node);

// Gives node a copy of text (at most kMaxRecordChars bytes kept) in place of its old one, which is
// released. Out of memory is a run-time stop (203), with the old text still in place.
void replaceSigText(SigState& state, TSigNode* node, std::string_view text);

// The node at index (counted from 0), or nothing past the end. Walks from SigHead.
TSigNode* nodeAt(const SigState& state, std::size_t index);

}  // namespace sigdata
