#pragma once

namespace wrenlist {

class CommandContext;

// Sigs > Export Sigs: writes every sig to a file chosen in the file dialog, as a file of
// quotations that Import Sigs reads back. A file of one of the locations is refused; an existing
// file is replaced only after a question.
void ExportSigs(const CommandContext& context);

}  // namespace wrenlist
