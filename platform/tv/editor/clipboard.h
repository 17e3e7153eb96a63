#pragma once

// The editor that Cut, Copy and Paste go through. A program sets it (usually to the editor of
// a hidden TEditWindow); nullptr means there is no clipboard, and Cut, Copy and Paste are then
// disabled. An editor clears it when it is destroyed while it is the clipboard.

namespace tv {

class TEditor;

extern TEditor* Clipboard;

}  // namespace tv
