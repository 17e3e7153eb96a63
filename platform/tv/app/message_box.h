#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "tv/core/format_str.h"
#include "tv/core/geometry.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/static_text.h"

// Modal message boxes: 40 by 9, centred on the desktop, titled by their type, with a text area
// of 35 by 4 (see TStaticText for line breaks, centring and wrapping) and a row of buttons.

namespace tv {

// Types.
inline constexpr std::uint16_t mfWarning = 0x0000;
inline constexpr std::uint16_t mfError = 0x0001;
inline constexpr std::uint16_t mfInformation = 0x0002;
inline constexpr std::uint16_t mfConfirmation = 0x0003;
// Buttons, shown in this order; the first is the default.
inline constexpr std::uint16_t mfYesButton = 0x0100;     // "~Y~es", cmYes
inline constexpr std::uint16_t mfNoButton = 0x0200;      // "~N~o", cmNo
inline constexpr std::uint16_t mfOKButton = 0x0400;      // "O~K~", cmOK
inline constexpr std::uint16_t mfCancelButton = 0x0800;  // "Cancel", cmCancel
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;

// Shows the box and returns the command of the button pressed (cmCancel for Esc, or when there
// is no desktop).
std::uint16_t MessageBox(std::string_view text, std::uint16_t flags,
                         std::initializer_list<FormatArg> params = {});

// The same box with the size of bounds (centred all the same), for a text that needs more room:
// the text area is the box less a frame of 3 columns at the left, 2 at the right, 2 rows at the
// top and 3 at the bottom, where the buttons go.
std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t flags,
                             std::initializer_list<FormatArg> params = {});

// The box that MessageBox shows: a dialog type of its own, so that a test or a driver tells a
// message box from the program's other dialogs, and finds its text, without reading its title.
class TMessageBoxDialog : public TDialog {
  public:
    TMessageBoxDialog(const TRect& bounds, std::string_view title, std::string_view text);
    const TStaticText& MessageText() const { return *text_; }

  private:
    TStaticText* text_;  // a subview, owned by the dialog
};

// A button of a box that names its own: a title with its hot letter between tildes, and the
// command that pressing it ends the box with.
struct BoxButtonChoice {
    std::string_view title;
    std::uint16_t command;
};

// A box of the size of bounds with these buttons, in this order, the first the default; type is
// one of the four types above. Esc ends it with cmCancel.
std::uint16_t MessageBoxButtons(const TRect& bounds, std::string_view text, std::uint16_t type,
                                std::initializer_list<BoxButtonChoice> buttons,
                                std::initializer_list<FormatArg> params = {});

}  // namespace tv
