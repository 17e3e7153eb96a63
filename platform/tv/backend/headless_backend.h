#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tv/core/backend.h"

// A screen for tests: input is a queue of scripted events, and every flush is kept as text rows
// (UTF-8) and rows of attribute letters (see attributes.h).
//
// When a loop asks for input and the queue is empty, the idle hook runs first (it can read the
// screen as it stands and push more events). If the queue is still empty, the backend hands out
// the closing command that the program passes in: cmCancel inside a modal view or a menu,
// cmQuit in Run()'s own loop - so every loop of a test ends. After 100 closing commands in a
// row without any scripted input in between, it throws HeadlessStall (a loop that does not end).

namespace tv {

class HeadlessStall : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int width, int height);

    // Installs a new headless backend for the next application (see InstallBackend).
    static std::shared_ptr<HeadlessBackend> Install(int width = 80, int height = 25);

    // Input, in order.
    void pushEvent(const TEvent& event);
    void pushKey(std::uint16_t keyCode, std::uint8_t controlKeyState = 0);
    // Each UTF-8 character as its own key event.
    void pushText(std::string_view text);
    void pushCommand(std::uint16_t command);
    // Press and release of the left button at a screen position.
    void pushClick(int x, int y, std::uint8_t eventFlags = 0);
    void pushMouse(std::uint16_t what, int x, int y, std::uint8_t buttons = mbLeftButton,
                   std::uint8_t eventFlags = 0);
    // A new screen size, taking effect when the queue reaches it (the program then resizes).
    void pushResize(int width, int height);
    bool queueEmpty() const { return queue_.empty(); }

    using IdleHook = std::function<void(HeadlessBackend&)>;
    void setIdleHook(IdleHook hook) { idleHook_ = std::move(hook); }

    // The screen as last flushed.
    std::string line(int y) const;  // UTF-8, trailing blanks kept
    std::vector<std::string> lines() const;
    std::string attrs(int y) const;  // one letter per cell
    // Text of a part of a row (columns x..x+width-1).
    std::string text(int x, int y, int width) const;
    std::string attrsAt(int x, int y, int width) const;
    char attrAt(int x, int y) const;
    // Index of the first row containing needle, or -1.
    int findLine(std::string_view needle) const;
    // The whole screen, one row a line, for failure messages.
    std::string dump() const;
    const CursorState& cursor() const { return cursor_; }
    const CellBuffer& screen() const { return screen_; }

    // Figures of the last flush: cells that differed from the flush before.
    int flushCount() const { return flushes_; }
    int cellsChangedLastFlush() const { return lastChanged_; }

    // Backend.
    TPoint size() const override { return size_; }
    TEvent nextEvent(std::uint16_t closeCommand) override;
    void flush(const CellBuffer& screen, const CursorState& cursor) override;

  private:
    struct Resize {
        int width;
        int height;
    };
    std::deque<std::variant<TEvent, Resize>> queue_;
    IdleHook idleHook_;
    TPoint size_;
    CellBuffer screen_;
    CursorState cursor_;
    int flushes_ = 0;
    int lastChanged_ = 0;
    int closingInARow_ = 0;
};

}  // namespace tv
