/*
 * Builds events with one class set in what and the matching member filled in, leaving the other
 * members at their defaults.
 */
#include "tv/core/event.h"

#include <cstring>

namespace tv {

TEvent MakeKeyEvent(std::uint16_t keyCode, std::uint8_t controlKeyState) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.controlKeyState = controlKeyState;
    // Only printable ASCII gets text, so 0x41 yields "A" while kbEnter (0x1C0D) leaves it empty.
    if (keyCode >= 0x20 && keyCode <= 0x7E) e.keyDown.text[0] = static_cast<char>(keyCode);
    return e;
}

TEvent MakeCharEvent(std::string_view utf8Char) {
    TEvent e;
    e.what = evKeyDown;
    // text has five bytes, so at most four are copied before the NUL.
    const std::size_t n = utf8Char.size() < 4 ? utf8Char.size() : 4;
    std::memcpy(e.keyDown.text, utf8Char.data(), n);
    e.keyDown.text[n] = '\0';
    const auto first = n > 0 ? static_cast<unsigned char>(utf8Char[0]) : 0;
    e.keyDown.keyCode = (n == 1 && first >= 0x20 && first <= 0x7E) ? first : kbNoKey;
    return e;
}

TEvent MakeCommandEvent(std::uint16_t command, void* infoPtr) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    return e;
}

TEvent MakeMouseEvent(std::uint16_t what, TPoint where, std::uint8_t buttons,
                      std::uint8_t eventFlags) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    // A release reports no buttons, whatever the caller passed.
    e.mouse.buttons = what == evMouseUp ? 0 : buttons;
    e.mouse.eventFlags = eventFlags;
    return e;
}

}  // namespace tv
