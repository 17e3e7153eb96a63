#pragma once

#include <cstdint>

// Key codes of the classic 16-bit PC keyboard set: the low byte is the character for character
// keys, the high byte the scan code for the others. Printable characters arrive as key events
// that also carry their UTF-8 text (TEvent::keyDown.text); for ASCII the code is the character.

namespace tv {

// Shift states in keyDown.controlKeyState / mouse.controlKeyState.
inline constexpr std::uint8_t kbRightShift = 0x01;
inline constexpr std::uint8_t kbLeftShift = 0x02;
inline constexpr std::uint8_t kbShift = kbLeftShift | kbRightShift;
inline constexpr std::uint8_t kbCtrlShift = 0x04;
inline constexpr std::uint8_t kbAltShift = 0x08;

inline constexpr std::uint16_t kbNoKey = 0x0000;

// Control keys.
inline constexpr std::uint16_t kbEsc = 0x011B;
inline constexpr std::uint16_t kbAltSpace = 0x0200;
inline constexpr std::uint16_t kbCtrlIns = 0x0400;
inline constexpr std::uint16_t kbShiftIns = 0x0500;
inline constexpr std::uint16_t kbCtrlDel = 0x0600;
inline constexpr std::uint16_t kbShiftDel = 0x0700;
inline constexpr std::uint16_t kbAltBack = 0x0800;
inline constexpr std::uint16_t kbBack = 0x0E08;
inline constexpr std::uint16_t kbShiftTab = 0x0F00;
inline constexpr std::uint16_t kbTab = 0x0F09;
inline constexpr std::uint16_t kbEnter = 0x1C0D;
inline constexpr std::uint16_t kbCtrlEnter = 0x1C0A;
inline constexpr std::uint16_t kbSpace = 0x0020;

// Ctrl+letter.
inline constexpr std::uint16_t kbCtrlA = 0x0001, kbCtrlB = 0x0002, kbCtrlC = 0x0003,
                               kbCtrlD = 0x0004, kbCtrlE = 0x0005, kbCtrlF = 0x0006,
                               kbCtrlG = 0x0007, kbCtrlH = 0x0008, kbCtrlI = 0x0009,
                               kbCtrlJ = 0x000A, kbCtrlK = 0x000B, kbCtrlL = 0x000C,
                               kbCtrlM = 0x000D, kbCtrlN = 0x000E, kbCtrlO = 0x000F,
                               kbCtrlP = 0x0010, kbCtrlQ = 0x0011, kbCtrlR = 0x0012,
                               kbCtrlS = 0x0013, kbCtrlT = 0x0014, kbCtrlU = 0x0015,
                               kbCtrlV = 0x0016, kbCtrlW = 0x0017, kbCtrlX = 0x0018,
                               kbCtrlY = 0x0019, kbCtrlZ = 0x001A;

// Alt+letter.
inline constexpr std::uint16_t kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300,
                               kbAltT = 0x1400, kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700,
                               kbAltO = 0x1800, kbAltP = 0x1900, kbAltA = 0x1E00, kbAltS = 0x1F00,
                               kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300,
                               kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600, kbAltZ = 0x2C00,
                               kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000,
                               kbAltN = 0x3100, kbAltM = 0x3200;

// Alt+digit and the other Alt keys of the top row.
inline constexpr std::uint16_t kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00,
                               kbAlt5 = 0x7C00, kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00,
                               kbAlt9 = 0x8000, kbAlt0 = 0x8100, kbAltMinus = 0x8200,
                               kbAltEqual = 0x8300;

// Function keys.
inline constexpr std::uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00,
                               kbF5 = 0x3F00, kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200,
                               kbF9 = 0x4300, kbF10 = 0x4400, kbF11 = 0x8500, kbF12 = 0x8600;
inline constexpr std::uint16_t kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600,
                               kbShiftF4 = 0x5700, kbShiftF5 = 0x5800, kbShiftF6 = 0x5900,
                               kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00, kbShiftF9 = 0x5C00,
                               kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700, kbShiftF12 = 0x8800;
inline constexpr std::uint16_t kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000,
                               kbCtrlF4 = 0x6100, kbCtrlF5 = 0x6200, kbCtrlF6 = 0x6300,
                               kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500, kbCtrlF9 = 0x6600,
                               kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900, kbCtrlF12 = 0x8A00;
inline constexpr std::uint16_t kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00,
                               kbAltF4 = 0x6B00, kbAltF5 = 0x6C00, kbAltF6 = 0x6D00,
                               kbAltF7 = 0x6E00, kbAltF8 = 0x6F00, kbAltF9 = 0x7000,
                               kbAltF10 = 0x7100, kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;

// Cursor keys. Shift+cursor key is the same code with kbShift in controlKeyState.
inline constexpr std::uint16_t kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4B00,
                               kbRight = 0x4D00, kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100,
                               kbIns = 0x5200, kbDel = 0x5300;
inline constexpr std::uint16_t kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlEnd = 0x7500,
                               kbCtrlPgDn = 0x7600, kbCtrlHome = 0x7700, kbCtrlPgUp = 0x8400,
                               kbCtrlUp = 0x8D00, kbCtrlDown = 0x9100;
inline constexpr std::uint16_t kbAltHome = 0x9700, kbAltUp = 0x9800, kbAltPgUp = 0x9900,
                               kbAltLeft = 0x9B00, kbAltRight = 0x9D00, kbAltEnd = 0x9F00,
                               kbAltDown = 0xA000, kbAltPgDn = 0xA100, kbAltIns = 0xA200,
                               kbAltDel = 0xA300;

// The Alt code of a letter or digit (case-insensitive), or 0.
std::uint16_t GetAltCode(char ch);

// The upper-case letter or digit of an Alt code, or 0.
char GetAltChar(std::uint16_t keyCode);

// The upper-case ASCII character of a plain character key, or 0.
char GetCharCode(std::uint16_t keyCode);

}  // namespace tv
