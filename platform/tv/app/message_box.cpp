/*
 * Builds a message box as a dialog, runs it modally on the desktop and returns the command that
 * ended it. The public calls differ only in where the size and the buttons come from: flag bits
 * are looked up in a table, or the caller lists its own. Both ways meet in one helper, which lays
 * out the row of buttons and frees the dialog once the box has ended.
 */
#include "tv/app/message_box.h"

#include <memory>
#include <vector>

#include "tv/app/desktop.h"
#include "tv/app/program.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/static_text.h"

namespace tv {
namespace {

struct BoxButton {
    std::uint16_t flag;
    const char* title;
    std::uint16_t command;
};

constexpr BoxButton kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

// Indexed by the low two bits of the type, so the order must follow the values from mfWarning (0)
// to mfConfirmation (3).
constexpr const char* kTitles[] = {"Warning", "Error", "Information", "Confirm"};

constexpr int kWidth = 40;
constexpr int kHeight = 9;
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

}  // namespace

TMessageBoxDialog::TMessageBoxDialog(const TRect& bounds, std::string_view title,
                                     std::string_view text)
    : TDialog(bounds, title) {
    const int width = bounds.Width();
    const int height = bounds.Height();
    text_ = new TStaticText(TRect(3, 2, width - 2, height - 3), text);
    Insert(text_);
}

std::uint16_t MessageBox(std::string_view text, std::uint16_t flags,
                         std::initializer_list<FormatArg> params) {
    return MessageBoxRect(TRect(0, 0, kWidth, kHeight), text, flags, params);
}

namespace {

std::uint16_t runBox(const TRect& bounds, std::string_view text, std::uint16_t type,
                     const std::vector<BoxButtonChoice>& wanted,
                     std::initializer_list<FormatArg> params) {
    if (!Desktop) return cmCancel;
    const int width = bounds.Width();
    const int height = bounds.Height();
    // Only the size of bounds counts: the box starts at 0, 0 and ofCentered places it. The mask
    // drops the button flags that MessageBoxRect passes along in type, so 0x0403 gives entry 3,
    // "Confirm".
    auto dialog = std::make_unique<TMessageBoxDialog>(
        TRect(0, 0, width, height), kTitles[type & 0x3], FormatStr(text, params));
    dialog->Options |= ofCentered;

    std::vector<TButton*> buttons;
    int x = 0;
    for (const BoxButtonChoice& choice : wanted) {
        buttons.push_back(new TButton(TRect(x, height - 3, x + kButtonWidth, height - 1),
                                      choice.title, choice.command,
                                      buttons.empty() ? bfDefault : bfNormal));
        x += kButtonWidth + kButtonGap;
    }
    // The row of buttons is centred.
    const int total = buttons.empty() ? 0 : x - kButtonGap;
    // With three buttons in a box 40 wide, x ends at 36, total is 34 without the last gap and
    // shift is 3, so the buttons start at columns 3, 15 and 27.
    const int shift = (width - total) / 2;
    for (TButton* b : buttons) {
        b->Origin.x += shift;
        dialog->Insert(b);
    }

    return Desktop->ExecView(dialog.get());
}

}  // namespace

std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t flags,
                             std::initializer_list<FormatArg> params) {
    std::vector<BoxButtonChoice> wanted;
    for (const BoxButton& kind : kButtons)
        if (flags & kind.flag) wanted.push_back({kind.title, kind.command});
    return runBox(bounds, text, flags, wanted, params);
}

std::uint16_t MessageBoxButtons(const TRect& bounds, std::string_view text, std::uint16_t type,
                                std::initializer_list<BoxButtonChoice> buttons,
                                std::initializer_list<FormatArg> params) {
    return runBox(bounds, text, type, std::vector<BoxButtonChoice>(buttons), params);
}

}  // namespace tv
