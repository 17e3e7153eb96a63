/*
 * Ties an input line to a shared history list: it runs the drop-down window modally, copies the
 * choice into the line, and stores the line's text on cmRecordHistory.
 */
#include "tv/widgets/history.h"

#include <algorithm>

#include "tv/core/group.h"
#include "tv/widgets/history_list.h"
#include "tv/widgets/history_window.h"

namespace tv {

namespace {

// Rows of the drop-down list, frame included.
constexpr int kListRows = 8;

}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* link, int historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
    // Post-processing lets the focused input line see Down first; the key gets here only if the
    // line leaves it unused.
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

void THistory::Draw() {
    TDrawBuffer row;
    row.MoveChar(0, U'▐', Attr::HistorySides, 1);
    row.MoveChar(1, U'↓', Attr::HistoryArrow, 1);
    row.MoveChar(2, U'▌', Attr::HistorySides, 1);
    WriteLine(0, 0, Size.x, Size.y, row);
}

bool THistory::OpenList() {
    if (Owner == nullptr || Link == nullptr) return false;
    if (!Link->GetState(sfFocused)) Link->Select();
    // Below the line, as wide as the line and this button, kept inside the owner.
    const TRect line = Link->GetBounds();
    // For a line at columns 10 to 30 whose bottom is row 3, with the button ending at 33, the list
    // spans columns 9 to 34 and rows 3 to 11. In an owner 9 rows high it moves up by 2, and may
    // then cover the line.
    TRect bounds(line.a.x - 1, line.b.y, GetBounds().b.x + 1, line.b.y + kListRows);
    TRect limits = Owner->GetExtent();
    if (bounds.b.y > limits.b.y) bounds.Move(0, limits.b.y - bounds.b.y);
    bounds.Intersect(limits);
    // A frame needs two rows and two columns, so anything smaller could not show an entry
    // usefully.
    if (bounds.Height() < 3 || bounds.Width() < 4) return false;

    auto* window = new THistoryWindow(bounds, HistoryId);
    const std::uint16_t result = Owner->ExecView(window);
    // The selection is read before the window is deleted, since it comes from the window's viewer.
    const std::string chosen = window->GetSelection();
    delete window;
    if (result != cmOK || chosen.empty()) return false;
    Link->SetText(chosen);
    Link->DrawView();
    return true;
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const bool keyOpens = event.what == evKeyDown && event.keyDown.keyCode == kbDown &&
                          Link != nullptr && Link->GetState(sfFocused);
    if (event.what == evMouseDown || keyOpens) {
        ClearEvent(event);
        OpenList();
    } else if (event.what == evBroadcast && event.message.command == cmRecordHistory &&
               Link != nullptr) {
        // The broadcast is left uncleared, so other history buttons can store their lines too.
        historyAdd(HistoryId, Link->Text());
    }
}

}  // namespace tv
