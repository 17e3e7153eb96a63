#pragma once

#include <string_view>

#include "sigdata/state.h"

namespace sigdata {

// Whether text holds needle. ASCII letters match either case; every other byte matches only
// itself, so UTF-8 letters compare exactly. A blank in needle also matches a line break of text:
// CR LF (as the memo stores one), or a lone CR or LF. An empty needle is held by nothing.
bool sigHolds(std::string_view text, std::string_view needle);

// The first sig after SigCurrent that holds needle, going round from SigHead once and ending with
// SigCurrent itself (from SigHead when there is no current sig). A match becomes SigCurrent and
// its position is noted; without one nothing changes and the result is nullptr.
const TSigNode* findAfterCurrent(SigState& state, std::string_view needle);

}  // namespace sigdata
