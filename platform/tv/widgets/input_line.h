#pragma once

#include <string>

#include "tv/core/view.h"

// A one-line text field. It holds at most MaxLen bytes of UTF-8 text and edits by character;
// a text wider than the field scrolls sideways, with arrows at the ends showing that there is
// more. Gaining the focus selects the whole text, so typing replaces it.
//
// Keys: Left/Right, Ctrl+Left/Right (words), Home/End, Shift with any of them to select, Del,
// Backspace, Ins (overwrite mode), Ctrl+Y (clear); the mouse places the cursor and drags a
// selection, a double click selects all.
//
// Data record (GetData/SetData): MaxLen + 1 bytes, the text NUL-terminated.

namespace tv {

class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;

    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    std::size_t DataSize() override;

    const std::string& Text() const { return data_; }
    // Replaces the text (cut to MaxLen bytes at a character boundary); the cursor goes to the
    // end and the whole text is selected.
    void SetText(std::string_view text);
    void SelectAll(bool enable);

    int MaxLen;
    // Positions are byte offsets into the text, always on character boundaries.
    std::size_t CurPos = 0;
    std::size_t SelStart = 0;
    std::size_t SelEnd = 0;
    int FirstPos = 0;  // first column shown

  private:
    bool hasSelection() const { return SelStart < SelEnd; }
    void deleteSelection();
    void insertText(std::string_view text);
    void moveCursor(std::size_t to, bool extend);
    std::size_t positionAt(int localX) const;
    int columnOf(std::size_t pos) const;
    void scrollToCursor();
    bool handleKey(TEvent& event);

    std::string data_;
    std::size_t anchor_ = 0;  // the fixed end of a selection being made
};

}  // namespace tv
