#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tv/core/view.h"

// The bottom line of the screen. It sees every key before the rest of the program and turns
// the keys of its items into their commands when those are enabled. Items with a text are
// shown ("~Alt-X~ Exit") and can be clicked; items without one are keys only.

namespace tv {

struct TStatusItem {
    TStatusItem* next = nullptr;
    std::string text;  // empty: a key only
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0;
};

// The items shown while the help context of the focused view lies in min..max.
struct TStatusDef {
    TStatusDef* next = nullptr;
    std::uint16_t min = 0;
    std::uint16_t max = 0xFFFF;
    TStatusItem* items = nullptr;
};

TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next = nullptr);
TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next = nullptr);
// The standard hidden keys: Alt+X cmQuit, F10 cmMenu, Alt+F3 cmClose, F5 cmZoom, Ctrl+F5
// cmResize, F6 cmNext, Shift+F6 cmPrev; then next.
TStatusItem* StdStatusKeys(TStatusItem* next = nullptr);

class TStatusLine : public TView {
  public:
    // Takes ownership of the definitions.
    TStatusLine(const TRect& bounds, TStatusDef* defs);
    ~TStatusLine() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    // A short text at the right end of the line (a state the program wants always in sight);
    // empty: none. Left out when the items leave no room for it.
    void SetHint(std::string hint);
    const std::string& Hint() const { return hint_; }

    TStatusDef* Defs;

  private:
    const TStatusItem* currentItems() const;
    const TStatusItem* itemAt(TPoint local) const;
    const TStatusItem* pressed_ = nullptr;
    std::string hint_;
};

}  // namespace tv
