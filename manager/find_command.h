#pragma once

namespace wrenlist {

class TSigApp;

// Sigs > Find Sig: asks for a text and shows the next sig that holds it.
void FindSig(TSigApp& app);
// Sigs > Find Next: the same search again, from the sig now shown; asks first when nothing was
// searched for yet.
void FindNextSig(TSigApp& app);

}  // namespace wrenlist
