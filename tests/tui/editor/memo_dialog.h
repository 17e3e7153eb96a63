#pragma once

#include <string>
#include <string_view>

#include "support/tui_app.h"
#include "tv/app/desktop.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/memo.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"

namespace tv::testing {

inline constexpr std::size_t kSigBytes = 1200;

// A non-modal dialog on the desktop with two memos (40 by 5 and 40 by 3) and a button; the
// first memo has the focus. The dialog lies at the desktop's top left, so the first memo's
// text starts at screen column 2, row 3.
class MemoTest : public TuiTest {
  protected:
    void SetUp() override {
        TuiTest::SetUp();
        // As a program does it: the clipboard first, before any other window.
        if (withClipboard) installClipboard();
        dialog = new TDialog(TRect(0, 0, 60, 16), "Memo test");
        memo = new TMemo(TRect(2, 2, 42, 7), kSigBytes);
        other = new TMemo(TRect(2, 9, 42, 12), kSigBytes);
        button = new TButton(TRect(45, 2, 55, 4), "O~K~", cmOK, bfDefault);
        dialog->Insert(memo);
        dialog->Insert(other);
        dialog->Insert(button);
        app->InsertWindow(dialog);
        memo->Select();
    }

    // The hidden edit window of a program, as its clipboard.
    void installClipboard() {
        auto* window = new TEditWindow(Desktop->GetExtent(), "", wnNoNumber);
        window->Hide();
        app->InsertWindow(window);
        Clipboard = window->Editor;
        Clipboard->CanUndo = false;
        clipWindow = window;
    }

    void setText(TMemo* target, std::string_view text) {
        TMemoData data;
        data.length = static_cast<std::uint16_t>(text.size());
        text.copy(data.buffer, text.size());
        target->SetData(&data);
    }
    std::string text(TMemo* target = nullptr) const {
        return std::string((target ? target : memo)->Text());
    }
    // The first memo's rows on the screen.
    std::string row(int y) const { return screen->text(2, 3 + y, 40); }
    std::string rowAttrs(int y) const { return screen->attrsAt(2, 3 + y, 40); }

    bool withClipboard = false;
    TDialog* dialog = nullptr;
    TMemo* memo = nullptr;
    TMemo* other = nullptr;
    TButton* button = nullptr;
    TEditWindow* clipWindow = nullptr;
};

}  // namespace tv::testing
