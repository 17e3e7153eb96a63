#pragma once

#include <string>
#include <string_view>

#include "support/headless_test.h"
#include "tv/app/desktop.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/memo.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"

namespace wren_test {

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
        dialog = new tv::TDialog(tv::TRect(0, 0, 60, 16), "Memo test");
        memo = new tv::TMemo(tv::TRect(2, 2, 42, 7), kSigBytes);
        other = new tv::TMemo(tv::TRect(2, 9, 42, 12), kSigBytes);
        button = new tv::TButton(tv::TRect(45, 2, 55, 4), "O~K~", tv::cmOK, tv::bfDefault);
        dialog->Insert(memo);
        dialog->Insert(other);
        dialog->Insert(button);
        app->InsertWindow(dialog);
        memo->Select();
    }

    // The hidden edit window of a program, as its clipboard.
    void installClipboard() {
        auto* window = new tv::TEditWindow(tv::Desktop->GetExtent(), "", tv::wnNoNumber);
        window->Hide();
        app->InsertWindow(window);
        tv::Clipboard = window->Editor;
        tv::Clipboard->CanUndo = false;
        clipWindow = window;
    }

    void setText(tv::TMemo* target, std::string_view text) {
        tv::TMemoData data;
        data.length = static_cast<std::uint16_t>(text.size());
        text.copy(data.buffer, text.size());
        target->SetData(&data);
    }
    std::string text(tv::TMemo* target = nullptr) const {
        return std::string((target ? target : memo)->Text());
    }
    // The first memo's rows on the screen.
    std::string row(int y) const { return screen->text(2, 3 + y, 40); }
    std::string rowAttrs(int y) const { return screen->attrsAt(2, 3 + y, 40); }

    bool withClipboard = false;
    tv::TDialog* dialog = nullptr;
    tv::TMemo* memo = nullptr;
    tv::TMemo* other = nullptr;
    tv::TButton* button = nullptr;
    tv::TEditWindow* clipWindow = nullptr;
};

}  // namespace wren_test
