#pragma once

#include "sigdata/state.h"
#include "tv/editor/memo.h"

namespace wrenlist {

// What moves a text in and out of the sig window's memo: the count and room for the longest sig
// the memo takes (its buffer size), 1,202 bytes instead of a full 65,522-byte record.
using SigMemoRecord = tv::TMemoRecord<sigdata::kMaxSigChars>;

}  // namespace wrenlist
