#pragma once

#include <string>

#include "tv/core/view.h"

// A push button with a "~x~" title and a shadow. Pressed with the mouse, Space while focused,
// Enter while it is the default, Alt+hot letter, or the hot letter alone when the focused view
// does not take it. It shows itself disabled and cannot be pressed while its command is.

namespace tv {

// Button flags.
inline constexpr std::uint8_t bfNormal = 0x00;
inline constexpr std::uint8_t bfDefault = 0x01;
inline constexpr std::uint8_t bfLeftJust = 0x02;
inline constexpr std::uint8_t bfBroadcast = 0x04;  // press sends a broadcast to the owner

class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;

    // Issues the command: an evCommand event (infoPtr: this button), or a broadcast with
    // bfBroadcast. Before that it broadcasts cmRecordHistory to its owner.
    virtual void Press();
    void MakeDefault(bool enable);

    std::string Title;
    std::uint16_t Command;
    std::uint8_t Flags;
    bool AmDefault;

  private:
    bool takesKey(const TEvent& event) const;
    void trackMouse(TEvent& event);
    bool pressedLook_ = false;
};

}  // namespace tv
