#pragma once

#include <cstdint>

// The platform's own commands and help contexts. Commands 0..255 can be disabled in the
// application-wide command set; broadcasts are never checked against it.

namespace tv {

inline constexpr std::uint16_t cmValid = 0;
inline constexpr std::uint16_t cmQuit = 1;
inline constexpr std::uint16_t cmMenu = 3;
inline constexpr std::uint16_t cmClose = 4;
inline constexpr std::uint16_t cmZoom = 5;
inline constexpr std::uint16_t cmResize = 6;
inline constexpr std::uint16_t cmNext = 7;
inline constexpr std::uint16_t cmPrev = 8;
inline constexpr std::uint16_t cmOK = 10;
inline constexpr std::uint16_t cmCancel = 11;
inline constexpr std::uint16_t cmYes = 12;
inline constexpr std::uint16_t cmNo = 13;
inline constexpr std::uint16_t cmDefault = 14;

inline constexpr std::uint16_t cmCut = 20;
inline constexpr std::uint16_t cmCopy = 21;
inline constexpr std::uint16_t cmPaste = 22;
inline constexpr std::uint16_t cmUndo = 23;
inline constexpr std::uint16_t cmClear = 24;

// Broadcasts of the platform.
inline constexpr std::uint16_t cmReleasedFocus = 51;
inline constexpr std::uint16_t cmCommandSetChanged = 52;
inline constexpr std::uint16_t cmSelectWindowNum = 55;  // message.infoInt: the window number
inline constexpr std::uint16_t cmListItemSelected = 56;
inline constexpr std::uint16_t cmRecordHistory = 60;   // a button was pressed: input lines
inline constexpr std::uint16_t cmGrabDefault = 61;     // a button took the default role
inline constexpr std::uint16_t cmReleaseDefault = 62;  // ... and gave it back

// Help contexts.
inline constexpr std::uint16_t hcNoContext = 0;
inline constexpr std::uint16_t hcDragging = 1;
inline constexpr std::uint16_t hcUndo = 0xFF10;
inline constexpr std::uint16_t hcCut = 0xFF11;
inline constexpr std::uint16_t hcCopy = 0xFF12;
inline constexpr std::uint16_t hcPaste = 0xFF13;
inline constexpr std::uint16_t hcClear = 0xFF14;

}  // namespace tv
