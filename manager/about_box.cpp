#include "manager/about_box.h"

#include "sigdata/version.h"
#include "tv/app/message_box.h"

namespace wrenlist {

std::string AboutText() {
    std::string text =
        "\x03"
        "Corvanel\n\x03";
    text += sigdata::kVersionLine;
    text += ' ';
    text += sigdata::kMakersNotice;
    text +=
        "\n\x03"
        "Keeps your sigs; puts one under every mail.";
    return text;
}

void ShowAboutBox() {
    // The text holds no "%": FormatStr leaves it as it is.
    tv::MessageBox(AboutText(), tv::mfInformation | tv::mfOKButton);
}

}  // namespace wrenlist
