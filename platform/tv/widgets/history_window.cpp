/*
 * Presents one history list in a modal window, where the viewer supplies the entries and the
 * window decides which events cancel; the caller reads GetSelection after the run.
 */
#include "tv/widgets/history_window.h"

#include "tv/widgets/history_list.h"

namespace tv {

THistoryViewer::THistoryViewer(const TRect& bounds, int historyId)
    : TListViewer(bounds), HistoryId(historyId) {
    // The count is taken once, at construction; entries added later do not extend the range.
    SetRange(static_cast<int>(historyCount(historyId)));
}

std::string THistoryViewer::GetText(int item) {
    return historyStr(HistoryId, static_cast<std::size_t>(item));
}

// The item number is not needed, because GetSelection reads the viewer's Focused afterwards.
void THistoryViewer::SelectItem(int) {
    EndModal(cmOK);
}

THistoryWindow::THistoryWindow(const TRect& bounds, int historyId)
    : TWindow(bounds, "", wnNoNumber) {
    Flags = 0;  // a drop-down list: no icons, not movable
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    Viewer = new THistoryViewer(inside, historyId);
    Insert(Viewer);
}

void THistoryWindow::HandleEvent(TEvent& event) {
    // The cancelling events are caught before TWindow sees them. A close request also just ends
    // the modal run, because the code that opened the window still reads the selection and deletes
    // it.
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    if (event.what == evCommand &&
        (event.message.command == cmClose || event.message.command == cmCancel)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
    // Enter that the list did not take: there is nothing to choose.
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
        EndModal(cmCancel);
        ClearEvent(event);
    }
}

// The range is tested first, as an empty list has no focused entry to fetch.
std::string THistoryWindow::GetSelection() {
    return Viewer->Range == 0 ? std::string() : Viewer->GetText(Viewer->Focused);
}

}  // namespace tv
