/*
 * Turns the raw bytes a terminal sends into key and mouse events, one event per call.
 * DecodeInput() looks at the first byte and passes the buffer on to the escape, UTF-8 or
 * single-byte decoder; escape sequences then branch by their second and third bytes. The result
 * says how many bytes were used: 0 means the buffer holds an unfinished sequence and more input is
 * needed, while a positive count with an empty event means bytes to discard. No state is kept
 * between calls, so an unfinished sequence must be passed again from its start with the new bytes
 * added. atTimeout says that no more bytes are coming for now and forces a decision.
 */
#include "tv/backend/input_decoder.h"

#include <cctype>
#include <string>
#include <vector>

#include "tv/core/utf8.h"

namespace tv {
namespace {

// Compared with a byte's index: a sequence still open after its 33rd byte (index 32) is discarded,
// so input without a final byte can't keep the decoder waiting forever.
constexpr std::size_t kMaxSequence = 32;

enum class Key { Up, Down, Right, Left, Home, End, Ins, Del, PgUp, PgDn, F1 };

// The tables below fill this by position, so the order of the fields matters.
struct KeyCodes {
    std::uint16_t plain, shift, ctrl, alt;
};

// Codes of the cursor and editing keys, plain and with one modifier.
KeyCodes codesOf(Key key) {
    // Where the shift column repeats the plain code, Shift shows only in the event's
    // controlKeyState.
    switch (key) {
        case Key::Up:
            return {kbUp, kbUp, kbCtrlUp, kbAltUp};
        case Key::Down:
            return {kbDown, kbDown, kbCtrlDown, kbAltDown};
        case Key::Right:
            return {kbRight, kbRight, kbCtrlRight, kbAltRight};
        case Key::Left:
            return {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft};
        case Key::Home:
            return {kbHome, kbHome, kbCtrlHome, kbAltHome};
        case Key::End:
            return {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd};
        case Key::Ins:
            return {kbIns, kbShiftIns, kbCtrlIns, kbAltIns};
        case Key::Del:
            return {kbDel, kbShiftDel, kbCtrlDel, kbAltDel};
        case Key::PgUp:
            return {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp};
        case Key::PgDn:
            return {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn};
        default:
            return {};
    }
}

// Codes of F1..F12, plain and with one modifier.
KeyCodes functionKey(int n) {
    // The codes of F1 to F10 rise by one in the high byte, so F3 is kbF1 + 0x0200. F11 and F12 lie
    // outside that run and are named one by one. Callers pass only 1 to 12.
    if (n <= 10) {
        const auto i = static_cast<std::uint16_t>(n - 1);
        return {static_cast<std::uint16_t>(kbF1 + (i << 8)),
                static_cast<std::uint16_t>(kbShiftF1 + (i << 8)),
                static_cast<std::uint16_t>(kbCtrlF1 + (i << 8)),
                static_cast<std::uint16_t>(kbAltF1 + (i << 8))};
    }
    if (n == 11) return {kbF11, kbShiftF11, kbCtrlF11, kbAltF11};
    return {kbF12, kbShiftF12, kbCtrlF12, kbAltF12};
}

// xterm modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
std::uint8_t shiftStateOf(int modifierParam) {
    // A missing parameter arrives as 0 and, like 1, means no modifier. Parameter 6 gives bits 5,
    // which is Shift and Ctrl.
    const int bits = modifierParam > 1 ? modifierParam - 1 : 0;
    std::uint8_t state = 0;
    if (bits & 1) state |= kbShift;
    if (bits & (2 | 8)) state |= kbAltShift;
    if (bits & 4) state |= kbCtrlShift;
    return state;
}

// A key has one code per single modifier, so with several held Ctrl wins over Alt and Alt over
// Shift. The event still carries the full state: Ctrl+Shift+Del has the code kbCtrlDel with both
// flags set.
TEvent keyWith(const KeyCodes& codes, std::uint8_t state) {
    std::uint16_t code = codes.plain;
    if (state & kbCtrlShift) {
        code = codes.ctrl;
    } else if (state & kbAltShift) {
        code = codes.alt;
    } else if (state & kbShift) {
        code = codes.shift;
    }
    return MakeKeyEvent(code, state);
}

DecodedInput key(std::size_t consumed, std::uint16_t code, std::uint8_t state = 0) {
    return {consumed, MakeKeyEvent(code, state)};
}

// Discards bytes without an event. The count must be at least 1, since 0 would tell the caller to
// wait for more input.
DecodedInput nothing(std::size_t consumed) {
    return {consumed, TEvent{}};
}

// A control byte or an ASCII character.
TEvent plainByte(unsigned char c) {
    switch (c) {
        case 0x0D:
            return MakeKeyEvent(kbEnter);
        case 0x0A:
            return MakeKeyEvent(kbCtrlEnter);
        case 0x09:
            return MakeKeyEvent(kbTab);
        case 0x08:
        case 0x7F:
            return MakeKeyEvent(kbBack);
        default:
            break;
    }
    // The byte itself is the key code: 0x01 is Ctrl+A and 0x1A is Ctrl+Z.
    if (c >= 0x01 && c <= 0x1A) return MakeKeyEvent(static_cast<std::uint16_t>(c), kbCtrlShift);
    if (c >= 0x20 && c <= 0x7E) return MakeCharEvent(std::string(1, static_cast<char>(c)));
    return TEvent{};
}

DecodedInput decodeUtf8(std::string_view in, bool atTimeout) {
    const auto c0 = static_cast<unsigned char>(in[0]);
    std::size_t need = 0;
    // The high bits of the lead byte give the length: 0xC3 starts two bytes, 0xE2 three, 0xF0
    // four. A stray continuation byte or an impossible lead byte is dropped alone, so decoding can
    // pick up again at the next byte.
    if ((c0 & 0xE0) == 0xC0) {
        need = 2;
    } else if ((c0 & 0xF0) == 0xE0) {
        need = 3;
    } else if ((c0 & 0xF8) == 0xF0) {
        need = 4;
    } else {
        return nothing(1);
    }
    if (in.size() < need) {
        for (std::size_t i = 1; i < in.size(); ++i) {
            // The character is already broken, so waiting would not complete it. Only the bytes
            // before the offender are dropped: for E2 41 one byte goes, and 41 is decoded as "A"
            // on the next call.
            if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) return nothing(i);
        }
        return atTimeout ? nothing(in.size()) : DecodedInput{};
    }
    const utf8::Decoded d = utf8::decode(in, 0);
    // Just the lead byte is dropped; the bytes after it may start something valid.
    if (!d.valid) return nothing(1);
    return {d.length, MakeCharEvent(in.substr(0, d.length))};
}

// Adds Alt to a decoded key: ESC followed by a key.
TEvent withAlt(TEvent e) {
    // Empty events pass through unchanged, so an unknown sequence stays without an event when ESC
    // precedes it.
    if (e.what != evKeyDown) return e;
    const std::string_view text = e.keyDown.Text();
    e.keyDown.controlKeyState |= kbAltShift;
    if (text.size() == 1) {
        const char c = text[0];
        std::uint16_t code = GetAltCode(c);
        if (c == '-') code = kbAltMinus;
        if (c == '=') code = kbAltEqual;
        if (c == ' ') code = kbAltSpace;
        // A character without an Alt code keeps its text and key code and gains only the
        // kbAltShift flag.
        if (code != 0) {
            // The terminal sends no separate Shift here; an upper-case letter is the only sign of
            // it.
            if (std::isupper(static_cast<unsigned char>(c))) e.keyDown.controlKeyState |= kbShift;
            e.keyDown.keyCode = code;
            // With its text cleared, the event is a pure Alt key and no longer carries a character
            // to insert.
            e.keyDown.text[0] = '\0';
        }
        return e;
    }
    // Keys without a one-byte text are mapped by code. Those not handled here, such as Home, keep
    // their code and differ only by the flag set above.
    switch (e.keyDown.keyCode) {
        case kbBack:
            e.keyDown.keyCode = kbAltBack;
            break;
        case kbUp:
            e.keyDown.keyCode = kbAltUp;
            break;
        case kbDown:
            e.keyDown.keyCode = kbAltDown;
            break;
        case kbLeft:
            e.keyDown.keyCode = kbAltLeft;
            break;
        case kbRight:
            e.keyDown.keyCode = kbAltRight;
            break;
        default:
            // The F1 to F10 codes and their Alt codes run in parallel, so moving by the distance
            // between the two bases keeps the key number.
            if (e.keyDown.keyCode >= kbF1 && e.keyDown.keyCode <= kbF10) {
                e.keyDown.keyCode = static_cast<std::uint16_t>(e.keyDown.keyCode - kbF1 + kbAltF1);
            }
            break;
    }
    return e;
}

std::uint8_t mouseButton(int code) {
    // The low two bits name the button; 3 means none, as in a move with nothing pressed.
    switch (code & 3) {
        case 0:
            return mbLeftButton;
        case 1:
            return mbMiddleButton;
        case 2:
            return mbRightButton;
        default:
            return 0;
    }
}

std::uint8_t mouseShiftState(int code) {
    std::uint8_t state = 0;
    if (code & 4) state |= kbShift;
    if (code & 8) state |= kbAltShift;
    if (code & 16) state |= kbCtrlShift;
    return state;
}

// Decodes the button code shared by both mouse formats. The order of the tests matters: with the
// wheel bit (64) set the low bits are a direction, not a button, so 64 is up and 65 is down. With
// the motion bit (32) set, low bits of 3 mean a move without a button, not a release, so 35 must
// not reach the evMouseUp test.
TEvent mouseReport(int code, int x, int y, bool release) {
    TEvent e;
    e.mouse.where = TPoint{x, y};
    e.mouse.controlKeyState = mouseShiftState(code);
    if (code & 64) {
        if ((code & 3) > 1) return TEvent{};  // sideways wheel
        e.what = evMouseWheel;
        e.mouse.wheel = (code & 3) == 0 ? mwUp : mwDown;
    } else if (code & 32) {
        e.what = evMouseMove;
        e.mouse.buttons = mouseButton(code);
        e.mouse.eventFlags = meMouseMoved;
    } else if (release || (code & 3) == 3) {
        e.what = evMouseUp;
    } else {
        e.what = evMouseDown;
        e.mouse.buttons = mouseButton(code);
    }
    return e;
}

// ESC [ < b ; x ; y (M|m)
DecodedInput decodeSgrMouse(std::string_view in, bool atTimeout) {
    int values[3] = {0, 0, 0};
    int index = 0;
    for (std::size_t i = 3; i < in.size(); ++i) {
        const char c = in[i];
        if (c >= '0' && c <= '9') {
            // Further digits are ignored once the value reaches 100000, so it never exceeds 999999
            // and can't overflow an int.
            if (values[index] < 100000) values[index] = values[index] * 10 + (c - '0');
        } else if (c == ';') {
            // A fourth number would write past the end of values.
            if (++index > 2) return nothing(i + 1);
        } else if (c == 'M' || c == 'm') {
            if (index != 2) return nothing(i + 1);
            // The terminal counts from 1 and the screen from 0: ESC [ < 0 ; 10 ; 5 M is a left
            // press at column 9, row 4. In this format the final letter marks a release, and the
            // code still names the button.
            return {i + 1, mouseReport(values[0], values[1] - 1, values[2] - 1, c == 'm')};
        } else {
            return nothing(i + 1);
        }
        if (i >= kMaxSequence) return nothing(i + 1);
    }
    return atTimeout ? nothing(in.size()) : DecodedInput{};
}

// ESC [ M b x y, each a byte offset by 32.
DecodedInput decodeX10Mouse(std::string_view in, bool atTimeout) {
    if (in.size() < 6) return atTimeout ? nothing(in.size()) : DecodedInput{};
    // Coordinates lose 33 and not 32 because they also count from 1: the bytes 0x20 0x21 0x21 are
    // a left press at 0,0. The casts keep bytes from 0x80 up positive where char is signed.
    const int code = static_cast<unsigned char>(in[3]) - 32;
    const int x = static_cast<unsigned char>(in[4]) - 33;
    const int y = static_cast<unsigned char>(in[5]) - 33;
    // There is no release letter here; mouseReport() sees a release from low bits of 3.
    return {6, mouseReport(code, x, y, false)};
}

DecodedInput tildeKey(std::size_t consumed, int number, std::uint8_t state) {
    // The numbering of function keys skips 16 and 22, so the offset grows from 10 to 11 to 12: 15
    // is F5, 17 is F6, 21 is F10 and 23 is F11. Home and End each have two numbers because
    // terminals differ.
    switch (number) {
        case 1:
        case 7:
            return {consumed, keyWith(codesOf(Key::Home), state)};
        case 2:
            return {consumed, keyWith(codesOf(Key::Ins), state)};
        case 3:
            return {consumed, keyWith(codesOf(Key::Del), state)};
        case 4:
        case 8:
            return {consumed, keyWith(codesOf(Key::End), state)};
        case 5:
            return {consumed, keyWith(codesOf(Key::PgUp), state)};
        case 6:
            return {consumed, keyWith(codesOf(Key::PgDn), state)};
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return {consumed, keyWith(functionKey(number - 10), state)};
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return {consumed, keyWith(functionKey(number - 11), state)};
        case 23:
        case 24:
            return {consumed, keyWith(functionKey(number - 12), state)};
        default:
            return nothing(consumed);
    }
}

// Maps the closing letter of both ESC [ and ESC O sequences, so a change here affects the two
// decoders alike.
DecodedInput finalKey(std::size_t consumed, char final, std::uint8_t state) {
    switch (final) {
        case 'A':
            return {consumed, keyWith(codesOf(Key::Up), state)};
        case 'B':
            return {consumed, keyWith(codesOf(Key::Down), state)};
        case 'C':
            return {consumed, keyWith(codesOf(Key::Right), state)};
        case 'D':
            return {consumed, keyWith(codesOf(Key::Left), state)};
        case 'H':
            return {consumed, keyWith(codesOf(Key::Home), state)};
        case 'F':
            return {consumed, keyWith(codesOf(Key::End), state)};
        case 'P':
            return {consumed, keyWith(functionKey(1), state)};
        case 'Q':
            return {consumed, keyWith(functionKey(2), state)};
        case 'R':
            return {consumed, keyWith(functionKey(3), state)};
        case 'S':
            return {consumed, keyWith(functionKey(4), state)};
        case 'Z':
            // The letter itself means Shift+Tab, so any modifier parameter is ignored.
            return key(consumed, kbShiftTab, kbShift);
        // rxvt: Shift+arrows.
        case 'a':
            return {consumed, keyWith(codesOf(Key::Up), kbShift)};
        case 'b':
            return {consumed, keyWith(codesOf(Key::Down), kbShift)};
        case 'c':
            return {consumed, keyWith(codesOf(Key::Right), kbShift)};
        case 'd':
            return {consumed, keyWith(codesOf(Key::Left), kbShift)};
        default:
            return nothing(consumed);
    }
}

DecodedInput decodeCsi(std::string_view in, bool atTimeout) {
    if (in.size() < 3) return atTimeout ? nothing(in.size()) : DecodedInput{};
    // These three forms must be recognized before the general loop, where "M" and "[" would count
    // as final bytes and leave the rest of the sequence to be read as typed text.
    if (in[2] == '<') return decodeSgrMouse(in, atTimeout);
    if (in[2] == 'M') return decodeX10Mouse(in, atTimeout);
    if (in[2] == '[') {
        // Linux console: ESC [ [ A .. E are F1 .. F5.
        if (in.size() < 4) return atTimeout ? nothing(in.size()) : DecodedInput{};
        if (in[3] >= 'A' && in[3] <= 'E') return {4, keyWith(functionKey(in[3] - 'A' + 1), 0)};
        return nothing(4);
    }
    std::vector<int> params;
    // -1 means no digit seen yet, which tells an omitted parameter from a written 0. An omitted
    // one before a separator is stored as 0, so the modifier stays in second place.
    int value = -1;
    bool privateMarker = false;  // "?", ">", "=", "<": replies to queries, not keys
    for (std::size_t i = 2; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            // The cap keeps the next multiplication by 10 within int, however many digits arrive.
            if (value > 100000) value = 100000;
        } else if (c == ';' || c == ':') {
            params.push_back(value < 0 ? 0 : value);
            value = -1;
        } else if (c >= 0x3C && c <= 0x3F) {
            privateMarker = true;
        } else if (c == '^' || c == '$' || c == '@') {
            // rxvt: the final byte carries the modifiers (^ Ctrl, $ Shift, @ Ctrl+Shift).
            if (privateMarker) return nothing(i + 1);
            // Has to come before the general final-byte test, because "^" and "@" lie in its
            // range; "$" lies below it and would be skipped as an ordinary byte. ESC [ 5 ^ is thus
            // Ctrl+PgUp.
            const std::uint8_t state = c == '^' ? kbCtrlShift
                                       : c == '$'
                                           ? kbShift
                                           : static_cast<std::uint8_t>(kbCtrlShift | kbShift);
            return tildeKey(i + 1, value < 0 ? 0 : value, state);
        } else if (c >= 0x40 && c <= 0x7E) {
            // A reply such as ESC [ ? 1 ; 2 c is consumed whole, so none of it turns up as typed
            // characters.
            if (privateMarker) return nothing(i + 1);
            // The last number has no separator after it and is still in value. For ESC [ 1 ; 5 C
            // the list becomes 1, 5; parameter 5 gives Ctrl, and the result is kbCtrlRight.
            if (value >= 0) params.push_back(value);
            const std::size_t consumed = i + 1;
            const int first = params.empty() ? 0 : params[0];
            const std::uint8_t state = params.size() >= 2 ? shiftStateOf(params[1]) : 0;
            if (c == '~') return tildeKey(consumed, first, state);
            return finalKey(consumed, static_cast<char>(c), state);
        } else if (c < 0x20 || c > 0x7E) {
            // The offending byte is not consumed, so an ESC that starts a new sequence is decoded
            // on the next call.
            return nothing(i);  // not a sequence after all
        }
        if (i >= kMaxSequence) return nothing(i + 1);
    }
    return atTimeout ? nothing(in.size()) : DecodedInput{};
}

DecodedInput decodeSs3(std::string_view in, bool atTimeout) {
    std::size_t i = 2;
    int modifier = 0;
    while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
        modifier = modifier * 10 + (in[i] - '0');
        ++i;
        // At most three digits are accepted; a fourth brings i to 6 and the bytes read so far are
        // dropped. This also bounds modifier.
        if (i >= 6) return nothing(i);
    }
    if (i >= in.size()) return atTimeout ? nothing(in.size()) : DecodedInput{};
    const char c = in[i];
    const std::size_t consumed = i + 1;
    // Some terminals put the modifier straight after the O: ESC O 5 P is Ctrl+F1.
    const std::uint8_t state = shiftStateOf(modifier);
    if (c == 'M') return key(consumed, kbEnter);
    if (c >= 'j' && c <= 'y') {
        static constexpr char kKeypad[] = "*+,-./0123456789";
        // The letters j to y match the 16 characters of the table in order: "p" is index 6, which
        // is "0". A modifier is not passed on.
        return {consumed, MakeCharEvent(std::string(1, kKeypad[c - 'j']))};
    }
    // rxvt: Ctrl+arrows.
    if (c >= 'a' && c <= 'd')
        return finalKey(consumed, static_cast<char>(c - 'a' + 'A'), kbCtrlShift);
    return finalKey(consumed, c, state);
}

DecodedInput decodeEscape(std::string_view in, bool atTimeout) {
    // A lone ESC may be the Esc key or the start of a sequence; only a pause in the input settles
    // it.
    if (in.size() == 1) return atTimeout ? key(1, kbEsc) : DecodedInput{};
    const auto c1 = static_cast<unsigned char>(in[1]);
    if (c1 == '[') return decodeCsi(in, atTimeout);
    if (c1 == 'O') {
        // ESC O alone (at a pause) is Alt+O.
        if (in.size() == 2 && atTimeout) return {2, withAlt(MakeCharEvent("O"))};
        return decodeSs3(in, atTimeout);
    }
    if (c1 == 0x1B) {
        // ESC ESC [ ... : Alt with a cursor key (rxvt); otherwise the first ESC is Esc.
        if (in.size() >= 3 && (in[2] == '[' || in[2] == 'O')) {
            // The rest starts with ESC [ or ESC O, which does not lead back here, so the recursion
            // is one level deep. The 1 added below accounts for the outer ESC.
            const DecodedInput inner = DecodeInput(in.substr(1), atTimeout);
            if (inner.consumed == 0) return inner;
            return {inner.consumed + 1, withAlt(inner.event)};
        }
        // A third byte could still make this an Alt sequence, so two ESC bytes wait. Otherwise
        // only the first is consumed, and the second is decoded again with what follows.
        if (in.size() == 2 && !atTimeout) return DecodedInput{};
        return key(1, kbEsc);
    }
    DecodedInput inner =
        c1 >= 0x80 ? decodeUtf8(in.substr(1), atTimeout) : DecodedInput{1, plainByte(c1)};
    // A UTF-8 character cut short after ESC keeps the ESC in the buffer too; consuming it now
    // would lose the Alt.
    if (inner.consumed == 0) return atTimeout ? key(1, kbEsc) : DecodedInput{};
    return {inner.consumed + 1, withAlt(inner.event)};
}

}  // namespace

// With atTimeout set, a non-empty buffer has at least one byte consumed, so a caller that removes
// the consumed bytes and calls again will empty it. An empty buffer gives a count of 0 in either
// mode.
DecodedInput DecodeInput(std::string_view bytes, bool atTimeout) {
    if (bytes.empty()) return {};
    const auto c = static_cast<unsigned char>(bytes[0]);
    if (c == 0x1B) return decodeEscape(bytes, atTimeout);
    if (c >= 0x80) return decodeUtf8(bytes, atTimeout);
    return {1, plainByte(c)};
}

}  // namespace tv
