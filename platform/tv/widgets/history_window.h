#pragma once

#include <string>

#include "tv/widgets/list_viewer.h"
#include "tv/widgets/window.h"

// The drop-down list of a history button: the entries of one history list, newest first.
// Enter or a double click ends its modal run with cmOK; Esc, a click outside, or Enter on an
// empty list with cmCancel.

namespace tv {

class THistoryViewer : public TListViewer {
  public:
    THistoryViewer(const TRect& bounds, int historyId);

    std::string GetText(int item) override;
    void SelectItem(int item) override;

    int HistoryId;
};

class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, int historyId);

    void HandleEvent(TEvent& event) override;
    // The focused entry ("" when the list is empty).
    std::string GetSelection();

    THistoryViewer* Viewer;
};

}  // namespace tv
