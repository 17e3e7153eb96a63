#pragma once

#include <cstdint>

#include "tv/core/attributes.h"

// The colours of each role on a colour terminal (the classic 16-colour palette of text-mode
// programs: blue desktop, grey menus and dialogs, green buttons), and the attributes that stand
// in for them on a monochrome one, where selected, hot and disabled items still look different.

namespace tv {

enum class Color : std::uint8_t {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGray,
    DarkGray,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White,
};

struct ColorPair {
    Color fg;
    Color bg;
};

ColorPair ColorOf(Attr attr);

// Monochrome styles, combined as bits.
inline constexpr std::uint8_t kMonoReverse = 0x01;
inline constexpr std::uint8_t kMonoBold = 0x02;
inline constexpr std::uint8_t kMonoUnderline = 0x04;
inline constexpr std::uint8_t kMonoDim = 0x08;

std::uint8_t MonoOf(Attr attr);

}  // namespace tv
