#pragma once

namespace wrenlist {

class CommandContext;

// Sigs > Undo Last Change: takes back the newest change of the list made in this run (an add, a
// delete, a change, an import), saves, and shows where in the sig window; a change whose sig is
// gone gets a box that says so.
void UndoLastChange(const CommandContext& context);

}  // namespace wrenlist
