#pragma once

namespace wrenlist {

class CommandContext;

// Sigs > Find Sig: asks for a text and shows the next sig that holds it.
void FindSig(const CommandContext& context);
// Sigs > Find Next: the same search again, from the sig now shown; asks first when nothing was
// searched for yet.
void FindNextSig(const CommandContext& context);

}  // namespace wrenlist
