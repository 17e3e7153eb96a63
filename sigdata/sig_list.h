#pragma once

#include <string_view>

#include "sigdata/state.h"

namespace sigdata {

// A new node, not yet linked, with its own copy of text (at most kMaxRecordChars bytes are kept).
// Out of memory is a run-time stop (203).
TSigNode* newSigNode(std::string_view text);

// Links node directly after SigCurrent (as SigHead when the list is empty), makes it SigCurrent and
// adds 1 to SigCount.
void insertAfterCurrent(TSigNode* node);

// Unlinks node from the list and subtracts 1 from SigCount; SigHead follows. When node was
// SigCurrent, SigCurrent becomes its Prev, or its Next when it had no Prev, or nothing. The node is
// not released.
void unlinkSig(TSigNode* node);

// Releases an unlinked node and its text (whether loaded or added).
void releaseSig(TSigNode* node);

}  // namespace sigdata
