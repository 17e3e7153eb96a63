#pragma once

#include <cstdint>
#include <string_view>

#include "tv/core/geometry.h"
#include "tv/core/key_codes.h"

namespace tv {

// Event classes (TEvent::what).
inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;  // moved while a button is held
inline constexpr std::uint16_t evMouseAuto = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evMouseWheel = 0x0020;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;

inline constexpr std::uint16_t evMouse =
    evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;

// Mouse buttons (mouse.buttons).
inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;
inline constexpr std::uint8_t mbMiddleButton = 0x04;

// Mouse event flags (mouse.eventFlags).
inline constexpr std::uint8_t meMouseMoved = 0x01;
inline constexpr std::uint8_t meDoubleClick = 0x02;

// Wheel directions (mouse.wheel).
inline constexpr std::uint8_t mwUp = 0x01;
inline constexpr std::uint8_t mwDown = 0x02;

struct MouseEventType {
    TPoint where;  // screen coordinates
    std::uint8_t buttons = 0;
    std::uint8_t eventFlags = 0;
    std::uint8_t controlKeyState = 0;
    std::uint8_t wheel = 0;
};

struct KeyDownEvent {
    std::uint16_t keyCode = kbNoKey;
    std::uint8_t controlKeyState = 0;
    char text[5] = {};  // UTF-8 of a printable character, NUL-terminated; empty otherwise

    std::string_view Text() const { return text; }
};

struct MessageEvent {
    std::uint16_t command = 0;
    void* infoPtr = nullptr;
    std::int32_t infoInt = 0;
};

struct TEvent {
    std::uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;
};

// Builders, mostly for tests and backends.
TEvent MakeKeyEvent(std::uint16_t keyCode, std::uint8_t controlKeyState = 0);
// A printable character given as UTF-8 (one character); its key code is the ASCII character,
// or kbNoKey outside ASCII.
TEvent MakeCharEvent(std::string_view utf8Char);
TEvent MakeCommandEvent(std::uint16_t command, void* infoPtr = nullptr);
TEvent MakeMouseEvent(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton,
                      std::uint8_t eventFlags = 0);

}  // namespace tv
