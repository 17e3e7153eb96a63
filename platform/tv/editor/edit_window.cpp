/*
 * Puts an editor inside a window frame and works out the title whenever it is asked for, so a
 * change of Clipboard needs no call to the window.
 */
#include "tv/editor/edit_window.h"

#include "tv/editor/clipboard.h"

namespace tv {

TEditWindow::TEditWindow(const TRect& bounds, std::string_view fileName, short number)
    : TWindow(bounds, fileName, number), FileName(fileName) {
    TRect inside = GetExtent();
    // One cell on each side is left for the frame.
    inside.Grow(-1, -1);
    Editor = new TEditor(inside, kEditWindowBufSize);
    Editor->GrowMode = gfGrowHiX | gfGrowHiY;
    Insert(Editor);
}

void TEditWindow::HandleEvent(TEvent& event) {
    if (!GetState(sfVisible)) return;
    TWindow::HandleEvent(event);
}

std::string TEditWindow::GetTitle(int maxColumns) {
    Title = Clipboard == Editor ? "Clipboard" : FileName.empty() ? "Untitled" : FileName;
    return TWindow::GetTitle(maxColumns);
}

}  // namespace tv
