#pragma once

#include <string>

#include "tv/core/view.h"

// Text in a dialog. "\n" ends a line; a line that starts with the centring mark (the character
// 3) is centred; a line too wide for the view wraps at a blank, each piece keeping its centring.

namespace tv {

class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string_view text);

    void Draw() override;
    virtual void GetText(std::string& text);

    std::string Text;
};

}  // namespace tv
