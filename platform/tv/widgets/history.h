#pragma once

#include "tv/core/view.h"
#include "tv/widgets/input_line.h"

// The button beside an input line that opens the line's history list ("▐↓▌"). A click on it,
// or Down while the line has the focus, drops the list down below the line; the entry chosen
// replaces the line's text. The line's text is added to the list when a button of the dialog
// is pressed (the cmRecordHistory broadcast); every input line with the same history number
// shares one list.

namespace tv {

class THistory : public TView {
  public:
    THistory(const TRect& bounds, TInputLine* link, int historyId);

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    // Opens the list; true when an entry was chosen into the line.
    bool OpenList();

    TInputLine* Link;
    int HistoryId;
};

}  // namespace tv
