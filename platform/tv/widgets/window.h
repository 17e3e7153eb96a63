#pragma once

#include <string>

#include "tv/core/group.h"

// A framed, movable view on the desktop with a title and a close icon ("[■]" at the top left).
// While selected it enables cmNext, cmPrev, cmClose (with wfClose), cmResize (with wfMove or
// wfGrow) and cmZoom (with wfZoom); it disables them again when it loses the selection.

namespace tv {

class TDrawBuffer;

// Window flags (TWindow::Flags).
inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

inline constexpr short wnNoNumber = 0;
// The smallest a window can be made, by the keyboard or the mouse.
inline constexpr TPoint kMinWindowSize{16, 6};

// Window colours (TWindow::Palette).
enum TWindowPalette { wpBlueWindow, wpCyanWindow, wpGrayWindow };

class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, std::string_view title, short number);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;

    // Closes the window when Valid(cmClose) agrees: removed from the desktop and deleted.
    virtual void Close();
    virtual void Zoom();
    // The title shown in the frame, cut to maxColumns.
    virtual std::string GetTitle(int maxColumns);

    // A short text shown at the right of the frame's bottom line, between blanks (a position, a
    // count); empty shows none. A note that does not fit whole is left out: a cut one would read
    // as another text. Setting another text redraws the window.
    void SetFrameNote(std::string_view note);
    const std::string& FrameNote() const { return frameNote_; }

    // Moves (arrows) or sizes (Shift+arrows, with wfGrow) the window by keyboard until Enter
    // (keep) or Esc (back to where it was).
    void KeyboardDrag();
    // Follows the mouse from a press on the frame: moving by the title, sizing by the corner.
    void MouseDrag(TEvent& event, bool grow);

    std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;
    short Number;
    std::string Title;
    TWindowPalette Palette = wpBlueWindow;

  protected:
    Attr frameAttr() const;
    Attr interiorAttr() const;

  private:
    void drawFrameNote(TDrawBuffer& bottom, Attr frame) const;
    void enableWindowCommands(bool enable);
    bool closeIconHit(TPoint local) const;
    bool growCornerHit(TPoint local) const;
    bool pressIcon(TEvent& event);

    std::string frameNote_;
};

}  // namespace tv
