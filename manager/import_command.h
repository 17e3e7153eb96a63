#pragma once

namespace wrenlist {

class CommandContext;

// Sigs > Import Sigs: reads sigs from a file chosen in the file dialog into the list after the
// current sig, saves once and says how many came in and how many were left out, and why.
void runImportCommand(const CommandContext& context);

}  // namespace wrenlist
