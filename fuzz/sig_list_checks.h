#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sigdata/sigdata.h"

namespace wren_fuzz {

// The list's texts in order, after checking that every node links back to the one before it and
// that SigCount counts the nodes; `last` gets the last node.
inline std::vector<std::string> checkedListTexts(const sigdata::SigState& state,
                                                 const sigdata::TSigNode** last = nullptr) {
    std::vector<std::string> texts;
    const sigdata::TSigNode* prev = nullptr;
    for (const sigdata::TSigNode* n = state.SigHead; n; n = n->Next) {
        FUZZ_CHECK(n->Prev == prev, "Prev links back");
        FUZZ_CHECK(n->Text != nullptr, "every node has a text");
        texts.emplace_back(n->Text, strnlen(n->Text, sigdata::kMaxRecordChars + 1));
        FUZZ_CHECK(texts.back().size() <= sigdata::kMaxRecordChars,
                   "a text holds 1201 characters at most");
        prev = n;
    }
    FUZZ_CHECK(state.SigCount == texts.size(), "SigCount counts the nodes");
    if (last) *last = prev;
    return texts;
}

}  // namespace wren_fuzz
