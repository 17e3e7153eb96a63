#include "manager/about_box.h"

#include "manager/messages.h"
#include "sigdata/version.h"
#include "tv/app/message_box.h"

namespace wrenlist {

std::string AboutText() {
    std::string text(kAboutFirstLine);
    text += sigdata::kBannerLine;
    text += kAboutLastLine;
    return text;
}

void ShowAboutBox() {
    // The text holds no "%": FormatStr leaves it as it is.
    tv::MessageBox(AboutText(), tv::mfInformation | tv::mfOKButton);
}

}  // namespace wrenlist
