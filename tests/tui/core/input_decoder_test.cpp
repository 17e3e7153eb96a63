// Raw terminal bytes to events, as a table.

#include "tv/backend/input_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "support/test_names.h"

namespace {

using namespace tv;

// Checks how DecodeInput turns the bytes at the front of a buffer into at most one event and a
// count of bytes consumed. A count of 0 means the sequence is unfinished and more bytes are
// needed; otherwise the caller drops that many bytes and calls again, as the burst test does. The
// second argument says whether input has paused, which settles sequences that could still grow.
// Two tables cover keys and mouse reports, and separate tests cover partial sequences, several
// events in a row and junk.
struct KeyCase {
    // Ends at the first NUL, so a case cannot contain a zero byte.
    const char* bytes;
    // An ASCII character is its own code. For a character beyond ASCII, such as é, this is kbNoKey
    // and the text alone tells what was typed.
    std::uint16_t keyCode;
    // Modifiers are checked apart from the key code, because some codes already include them and
    // others do not: Ctrl+Left is kbCtrlLeft with kbCtrlShift, but Shift+Left is plain kbLeft with
    // kbShift.
    std::uint8_t state;
    const char* text;  // printable text, or ""
};

// Makes raw bytes readable in a failure message: printable ASCII stays as it is and the rest
// becomes a hex escape, so ESC [ A reads \x1b[A.
std::string describe(std::string_view bytes) {
    std::ostringstream out;
    // The bytes must be unsigned here. As a negative char, 0xC3 would print as ffffffc3.
    for (unsigned char c : bytes) {
        if (c < 0x20 || c >= 0x7F) {
            // There is no zero padding, so byte 8 appears as \x8.
            out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
        } else {
            out << c;
        }
    }
    return out.str();
}

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, DecodeToTheirKeyCode) {
    const KeyCase& c = GetParam();
    const std::string_view bytes = c.bytes;
    // Input counts as paused because the table includes a lone ESC, which would otherwise wait for
    // a possible continuation.
    const DecodedInput d = DecodeInput(bytes, true);
    // The whole sequence must be used up; bytes left behind would be decoded as further keys.
    EXPECT_EQ(d.consumed, bytes.size()) << describe(bytes);
    EXPECT_EQ(d.event.what, evKeyDown) << describe(bytes);
    EXPECT_EQ(d.event.keyDown.keyCode, c.keyCode)
        << describe(bytes) << std::hex << " got 0x" << d.event.keyDown.keyCode;
    EXPECT_EQ(d.event.keyDown.controlKeyState, c.state) << describe(bytes);
    EXPECT_EQ(d.event.keyDown.Text(), c.text) << describe(bytes);
}

// In the xterm forms the number after the semicolon is 1 plus the modifier bits Shift 1, Alt 2 and
// Ctrl 4, so 1;6C is 1 + 1 + 4, Ctrl+Shift+Right. ESC followed by "a" or "3" is written as two
// literals because a hex escape takes in every hex digit after it. Test names are made from the
// bytes and must be unique, so a sequence can appear just once.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        // Characters and control keys.
        KeyCase{"a", 'a', 0, "a"}, KeyCase{"Z", 'Z', 0, "Z"}, KeyCase{" ", kbSpace, 0, " "},
        KeyCase{"é", kbNoKey, 0, "é"}, KeyCase{"€", kbNoKey, 0, "€"}, KeyCase{"😀", kbNoKey, 0, "😀"},
        KeyCase{"\r", kbEnter, 0, ""}, KeyCase{"\n", kbCtrlEnter, 0, ""},
        KeyCase{"\t", kbTab, 0, ""}, KeyCase{"\x7f", kbBack, 0, ""}, KeyCase{"\x08", kbBack, 0, ""},
        KeyCase{"\x19", kbCtrlY, kbCtrlShift, ""}, KeyCase{"\x1b", kbEsc, 0, ""},
        // Alt as an ESC prefix.
        KeyCase{"\x1bx", kbAltX, kbAltShift, ""},
        KeyCase{"\x1b"
                "X",
                kbAltX, kbAltShift | kbShift, ""},
        KeyCase{"\x1b"
                "a",
                kbAltA, kbAltShift, ""},
        KeyCase{"\x1b"
                "v",
                kbAltV, kbAltShift, ""},
        KeyCase{"\x1b"
                "3",
                kbAlt3, kbAltShift, ""},
        KeyCase{"\x1b\x7f", kbAltBack, kbAltShift, ""},
        KeyCase{"\x1b-", kbAltMinus, kbAltShift, ""},
        // xterm / tmux function keys.
        KeyCase{"\x1bOP", kbF1, 0, ""}, KeyCase{"\x1bOR", kbF3, 0, ""},
        KeyCase{"\x1bOS", kbF4, 0, ""}, KeyCase{"\x1b[15~", kbF5, 0, ""},
        KeyCase{"\x1b[17~", kbF6, 0, ""}, KeyCase{"\x1b[18~", kbF7, 0, ""},
        KeyCase{"\x1b[19~", kbF8, 0, ""}, KeyCase{"\x1b[20~", kbF9, 0, ""},
        KeyCase{"\x1b[21~", kbF10, 0, ""}, KeyCase{"\x1b[23~", kbF11, 0, ""},
        KeyCase{"\x1b[24~", kbF12, 0, ""}, KeyCase{"\x1b[1;5P", kbCtrlF1, kbCtrlShift, ""},
        KeyCase{"\x1b[15;5~", kbCtrlF5, kbCtrlShift, ""},
        KeyCase{"\x1b[17;2~", kbShiftF6, kbShift, ""},
        KeyCase{"\x1b[1;3R", kbAltF3, kbAltShift, ""},
        KeyCase{"\x1b\x1bOR", kbAltF3, kbAltShift, ""},
        // The Linux console and screen.
        KeyCase{"\x1b[[A", kbF1, 0, ""}, KeyCase{"\x1b[[E", kbF5, 0, ""},
        KeyCase{"\x1b[11~", kbF1, 0, ""}, KeyCase{"\x1b[1~", kbHome, 0, ""},
        KeyCase{"\x1b[4~", kbEnd, 0, ""},
        // Cursor keys, normal and application mode, with modifiers.
        KeyCase{"\x1b[A", kbUp, 0, ""}, KeyCase{"\x1bOB", kbDown, 0, ""},
        KeyCase{"\x1b[C", kbRight, 0, ""}, KeyCase{"\x1bOD", kbLeft, 0, ""},
        KeyCase{"\x1b[H", kbHome, 0, ""}, KeyCase{"\x1bOF", kbEnd, 0, ""},
        KeyCase{"\x1b[1;2D", kbLeft, kbShift, ""}, KeyCase{"\x1b[1;2C", kbRight, kbShift, ""},
        KeyCase{"\x1b[1;2H", kbHome, kbShift, ""},
        KeyCase{"\x1b[1;5D", kbCtrlLeft, kbCtrlShift, ""},
        KeyCase{"\x1b[1;5C", kbCtrlRight, kbCtrlShift, ""},
        KeyCase{"\x1b[1;6C", kbCtrlRight, kbCtrlShift | kbShift, ""},
        KeyCase{"\x1b[1;5H", kbCtrlHome, kbCtrlShift, ""},
        KeyCase{"\x1b[1;3A", kbAltUp, kbAltShift, ""}, KeyCase{"\x1b[5~", kbPgUp, 0, ""},
        KeyCase{"\x1b[6;5~", kbCtrlPgDn, kbCtrlShift, ""},
        KeyCase{"\x1b[Z", kbShiftTab, kbShift, ""},
        // Ins and Del with Shift and Ctrl: xterm forms and rxvt forms.
        KeyCase{"\x1b[2~", kbIns, 0, ""}, KeyCase{"\x1b[3~", kbDel, 0, ""},
        KeyCase{"\x1b[2;2~", kbShiftIns, kbShift, ""},
        KeyCase{"\x1b[2;5~", kbCtrlIns, kbCtrlShift, ""},
        KeyCase{"\x1b[3;2~", kbShiftDel, kbShift, ""},
        KeyCase{"\x1b[3;5~", kbCtrlDel, kbCtrlShift, ""},
        KeyCase{"\x1b[2$", kbShiftIns, kbShift, ""}, KeyCase{"\x1b[2^", kbCtrlIns, kbCtrlShift, ""},
        KeyCase{"\x1b[3$", kbShiftDel, kbShift, ""}, KeyCase{"\x1b[3^", kbCtrlDel, kbCtrlShift, ""},
        KeyCase{"\x1b[a", kbUp, kbShift, ""}, KeyCase{"\x1bOd", kbCtrlLeft, kbCtrlShift, ""},
        // The keypad in application mode.
        KeyCase{"\x1bOM", kbEnter, 0, ""}, KeyCase{"\x1bOk", '+', 0, "+"}),
    [](const auto& testCase) { return wren_test::bytesName(testCase.param.bytes); });

struct MouseCase {
    const char* bytes;
    std::uint16_t what;
    // Counted from 0, while the reports count from 1.
    int x, y;
    // The buttons held according to the report; a release and a wheel turn both carry 0.
    std::uint8_t buttons;
    std::uint8_t wheel;
};

class Mouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(Mouse, ReportsDecode) {
    const MouseCase& c = GetParam();
    // No pause is needed here, since a complete report shows its own end.
    const DecodedInput d = DecodeInput(c.bytes, false);
    EXPECT_EQ(d.consumed, std::string_view(c.bytes).size()) << describe(c.bytes);
    EXPECT_EQ(d.event.what, c.what) << describe(c.bytes);
    EXPECT_EQ(d.event.mouse.where, (TPoint{c.x, c.y})) << describe(c.bytes);
    EXPECT_EQ(d.event.mouse.buttons, c.buttons) << describe(c.bytes);
    EXPECT_EQ(d.event.mouse.wheel, c.wheel) << describe(c.bytes);
}

// In the form with "<", the first number is the button, with 32 added for motion and 64 or 65 for
// the wheel; a final M is a press and m a release. So <32;12;6M is a move with the left button
// held, at (11, 5). The older form sends three bytes, each raised by 32: a space is button 0, # is
// 3, a release, and ! is position 1, which becomes 0. One byte cannot reach column 300, so that
// case needs the newer form.
INSTANTIATE_TEST_SUITE_P(
    Table, Mouse,
    ::testing::Values(MouseCase{"\x1b[<0;1;1M", evMouseDown, 0, 0, mbLeftButton, 0},
                      MouseCase{"\x1b[<0;80;25m", evMouseUp, 79, 24, 0, 0},
                      MouseCase{"\x1b[<2;10;5M", evMouseDown, 9, 4, mbRightButton, 0},
                      MouseCase{"\x1b[<32;12;6M", evMouseMove, 11, 5, mbLeftButton, 0},
                      MouseCase{"\x1b[<64;3;4M", evMouseWheel, 2, 3, 0, mwUp},
                      MouseCase{"\x1b[<65;3;4M", evMouseWheel, 2, 3, 0, mwDown},
                      MouseCase{"\x1b[<0;300;200M", evMouseDown, 299, 199, mbLeftButton, 0},
                      MouseCase{"\x1b[M !!", evMouseDown, 0, 0, mbLeftButton, 0},
                      MouseCase{"\x1b[M#!!", evMouseUp, 0, 0, 0, 0}),
    [](const auto& testCase) { return wren_test::bytesName(testCase.param.bytes); });

TEST(InputDecoder, IncompleteSequencesWaitUnlessInputPaused) {
    // Besides cut escape sequences, the list has the first byte of a two-byte character, two bytes
    // of the three in €, and an old-style mouse report without its coordinates.
    for (const char* partial : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\x1b[<0;1", "\xC3",
                                "\xE2\x82", "\x1b[M "}) {
        EXPECT_EQ(DecodeInput(partial, false).consumed, 0u) << describe(partial);
        const DecodedInput paused = DecodeInput(partial, true);
        // Once input has paused something must be consumed, or the same bytes would block the
        // buffer for good.
        EXPECT_GT(paused.consumed, 0u) << describe(partial);
    }
    // At a pause a lone ESC is the Esc key, and ESC O is Alt+O.
    EXPECT_EQ(DecodeInput("\x1b", true).event.keyDown.keyCode, kbEsc);
    // ESC O also begins longer keys such as ESC O P for F1, so the pause alone decides for Alt+O.
    EXPECT_EQ(DecodeInput("\x1bO", true).event.keyDown.keyCode, kbAltO);
}

TEST(InputDecoder, OneEventAtATimeFromABurst) {
    // Six events without a gap: a, Up, Alt+X, a mouse press, é and Enter.
    std::string burst = "a\x1b[A\x1bx\x1b[<0;5;5Mé\r";
    std::vector<std::uint16_t> classes;
    while (!burst.empty()) {
        const DecodedInput d = DecodeInput(burst, false);
        // This has to be an ASSERT: with nothing consumed the loop would never end.
        ASSERT_GT(d.consumed, 0u);
        classes.push_back(d.event.what);
        burst.erase(0, d.consumed);
    }
    EXPECT_EQ(classes, (std::vector<std::uint16_t>{evKeyDown, evKeyDown, evKeyDown, evMouseDown,
                                                   evKeyDown, evKeyDown}));
}

TEST(InputDecoder, GarbageIsConsumedWithoutAnEvent) {
    for (const char* junk :
         {"\x1b[99~", "\x1b[?1;2c", "\xFF", "\x80", "\x1b[<0;1;1;1;1M", "\x00", "\x1b[200~"}) {
        // For the "\x00" entry strlen gives 0, so the length is raised to 1 and the view holds the
        // zero byte itself.
        const std::string_view bytes(junk, std::max<std::size_t>(1, std::strlen(junk)));
        const DecodedInput d = DecodeInput(bytes, true);
        EXPECT_GT(d.consumed, 0u) << describe(bytes);
        // Unknown or malformed input must vanish quietly and not turn up as typed characters.
        EXPECT_EQ(d.event.what, evNothing) << describe(bytes);
    }
    // A sequence without an end is given up after a bounded length.
    const std::string endless = "\x1b[" + std::string(100, '1');
    // This holds even without a pause; otherwise a sequence that never ends would hold back
    // everything typed after it.
    EXPECT_GT(DecodeInput(endless, false).consumed, 0u);
}

}  // namespace
