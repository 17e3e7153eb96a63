#pragma once

#include <cstdint>

// The hook through which editors report and ask: a program sets EditorDialog to show the
// reports (StdEditorDialog shows them as message boxes); the default shows nothing and answers
// cmCancel to everything.

namespace tv {

// Requests (the dialog argument).
inline constexpr int edOutOfMemory = 0;  // text does not fit the editor's buffer
inline constexpr int edSearchFailed = 8;

using TEditorDialog = std::uint16_t (*)(int dialog, const void* info);

std::uint16_t DefEditorDialog(int dialog, const void* info);
// edOutOfMemory: the error box "Not enough memory for this operation."; edSearchFailed: the
// error box "Search string not found.". Requests for which the editors here have no use answer
// cmCancel.
std::uint16_t StdEditorDialog(int dialog, const void* info);

extern TEditorDialog EditorDialog;

}  // namespace tv
