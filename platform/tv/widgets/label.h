#pragma once

#include <string>

#include "tv/widgets/static_text.h"

// The caption of another view: its hot letter (Alt+letter, or the letter alone when the focused
// view does not take it) or a click focuses the linked view. Highlighted while the link has the
// focus.

namespace tv {

class TLabel : public TStaticText {
  public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    TView* Link;

  private:
    void focusLink();
};

}  // namespace tv
