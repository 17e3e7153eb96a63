#pragma once

#include <cstddef>
#include <string_view>

#include "tv/core/event.h"

// Turns raw terminal input into events: control keys, UTF-8 characters, Alt as an ESC prefix,
// the escape sequences of xterm, tmux, screen, rxvt and the Linux console (with their modifier
// forms), and SGR (1006) and X10 mouse reports. A pure function, so it is tested by tables.

namespace tv {

struct DecodedInput {
    // Bytes used; 0 means the bytes so far begin a sequence that is not complete yet.
    std::size_t consumed = 0;
    // evNothing when the consumed bytes mean nothing here (an unknown sequence).
    TEvent event;
};

// Decodes the first event in bytes. atTimeout says that input has paused: an incomplete
// sequence is then taken as it stands (a lone ESC is the Esc key; other fragments are dropped).
DecodedInput DecodeInput(std::string_view bytes, bool atTimeout);

}  // namespace tv
