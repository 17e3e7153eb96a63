#pragma once

#include <cstdint>

#include "tv/core/cell_buffer.h"
#include "tv/core/event.h"
#include "tv/core/geometry.h"

// What the program needs of a screen: its size, the next input event and a flush of the
// off-screen grid. One implementation drives a terminal through ncurses, one records for tests.

namespace tv {

struct CursorState {
    TPoint where;
    bool visible = false;
    bool block = false;  // overwrite mode
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Sets the screen up; a failure throws ScreenStartError.
    virtual void start() {}
    // Gives the screen back (the terminal as it was); safe to call more than once.
    virtual void shutdown() {}

    virtual TPoint size() const = 0;

    // Waits for the next input. May return evNothing (e.g. after a resize; size() then tells
    // the new size). closeCommand is the command that would end the loop that asks; a backend
    // that has run out of input (the test backend) returns it as a command event.
    virtual TEvent nextEvent(std::uint16_t closeCommand) = 0;

    // Long work in hand (no input is read meanwhile) calls this now and then: a stop signal that
    // came since ends the program as it would while waiting for input. Does nothing otherwise.
    virtual void stopIfSignalled() {}

    // Shows the grid; sends only what differs from the last flush.
    virtual void flush(const CellBuffer& screen, const CursorState& cursor) = 0;
};

}  // namespace tv
