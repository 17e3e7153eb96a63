#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sig_window_fixture.h"
#include "tv/editor/editor_dialog.h"

// The window worked through the event loop, with the mouse and with the keyboard, as a user
// works it.

namespace wren_test {
namespace {

using namespace wrenlist;

class SigWindowInput : public SigWindowTest {
  protected:
    void click(std::uint16_t command) {
        harness.then(
            [command](tv::HeadlessBackend& b) { b.pushClick(buttonColumn(command), kButtonRow); });
    }
    void key(std::uint16_t code, std::uint8_t shift = 0) { harness.thenKey(code, shift); }
    void type(const std::string& text) { harness.thenText(text); }
    // Notes the window's state after the input so far.
    void note() {
        harness.then([this](tv::HeadlessBackend&) { seen.push_back(current() + " " + states()); });
    }
    std::string activeSig() const { return bytes("ACTIVE.SIG").value_or("(missing)"); }

    std::vector<std::string> seen;
};

TEST_F(SigWindowInput, BrowsingDeletingAndChoosingWithTheMouse) {
    startWith({"A", "B", "C"});
    harness.thenKey(tv::kbF8);
    note();
    click(cmSigForward);
    note();
    click(cmSigForward);
    note();
    click(cmSigForward);  // disabled now: nothing happens
    note();
    click(cmSigBack);
    note();
    click(cmSigLast);
    note();
    click(cmSigBack);
    click(cmSigDelete);  // B, confirmed by the harness
    note();
    click(cmSigChoose);
    app->Run();

    EXPECT_EQ(seen, (std::vector<std::string>{"A --FDHL", "B -BFDHL", "C -B-DHL", "C -B-DHL",
                                              "B -BFDHL", "C -B-DHL", "A --FDHL"}));
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Confirm");
    expectWindow({{"A", "C"}, "A", "A", "--FDHL"});
    EXPECT_EQ(activeSig(), "-- \r\nA\r\n\r\nA. Writer\r\n");
}

TEST_F(SigWindowInput, ClickingADisabledButtonDoesNothing) {
    startWith({"A", "B"});
    harness.thenKey(tv::kbF8);
    for (std::uint16_t command : {cmSigAdd, cmSigBack}) click(command);
    note();
    app->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"A --FDHL"}));
    expectWindow({{"A", "B"}, "A", "A", "--FDHL"});
}

// Alt and a button's letter presses it from the memo unless the menu bar owns that Alt key
// (Alt+A is About, Alt+C Choose Sig, Alt+F, Alt+H the menus); with a button focused, the letter
// alone does it; Space presses the focused button.
TEST_F(SigWindowInput, BrowsingDeletingAndChoosingWithTheKeyboard) {
    startWith({"A", "B", "C"});
    harness.thenKey(tv::kbF7);
    note();
    key(tv::kbAltL, tv::kbAltShift);
    note();
    key(tv::kbAltB, tv::kbAltShift);
    note();
    key(tv::kbTab);  // Cancel
    type("f");       // Forward
    note();
    type("b");
    note();
    key(tv::kbAltD, tv::kbAltShift);
    note();
    type("h");       // Choose
    key(tv::kbTab);  // from Cancel to Forward
    key(tv::kbSpace);
    note();
    app->Run();

    EXPECT_EQ(seen, (std::vector<std::string>{"A --FDHL", "C -B-DHL", "B -BFDHL", "C -B-DHL",
                                              "B -BFDHL", "A --FDHL", "C -B-DHL"}));
    expectWindow({{"A", "C"}, "C", "C", "-B-DHL"});
    EXPECT_EQ(activeSig(), "-- \r\nA\r\n\r\nA. Writer\r\n");
}

// Typed lines keep their CR LF; the new sig is saved at once; the memo is empty again.
TEST_F(SigWindowInput, AddingTypedSigsWithKeyboardAndMouse) {
    startWith({"A"});
    harness.thenKey(tv::kbF6);
    type("line one");
    key(tv::kbEnter);
    type("line two");
    key(tv::kbTab);  // the Add sig button
    key(tv::kbSpace);
    note();
    harness.then([](tv::HeadlessBackend& b) { b.pushClick(10, kMemoTop); });  // back in the memo
    type("second");
    click(cmSigAdd);
    note();
    app->Run();

    EXPECT_EQ(seen, (std::vector<std::string>{"line one\r\nline two A----L", "second A----L"}));
    expectWindow({{"A", "line one\r\nline two", "second"}, "second", "", "A----L"});
}

// Shift+Left selects, Shift+Del cuts into the clipboard, Shift+Ins pastes it back elsewhere.
TEST_F(SigWindowInput, CutAndPasteInsideTheMemo) {
    startWith({"A"});
    harness.thenKey(tv::kbF6);
    type("hello world");
    for (int i = 0; i < 5; ++i) key(tv::kbLeft, tv::kbShift);
    key(tv::kbShiftDel, tv::kbShift);
    harness.then([this](tv::HeadlessBackend&) { seen.push_back(memo()); });
    key(tv::kbCtrlHome, tv::kbCtrlShift);
    key(tv::kbShiftIns, tv::kbShift);
    harness.then([this](tv::HeadlessBackend&) { seen.push_back(memo()); });
    key(tv::kbShiftIns, tv::kbShift);
    app->Run();

    EXPECT_EQ(seen, (std::vector<std::string>{"hello ", "worldhello "}));
    EXPECT_EQ(memo(), "worldworldhello ");
    EXPECT_EQ(list(), (Sigs{"A"}));
}

// The 1201st byte is refused with the editor's report; the 1200 are added whole.
TEST_F(SigWindowInput, TypingPast1200BytesIsRefusedAndReported) {
    startWith({});
    harness.thenKey(tv::kbF6);
    type(std::string(1200, 'w') + "!");
    harness.then([this](tv::HeadlessBackend&) { seen.push_back(std::to_string(memo().size())); });
    key(tv::kbTab);
    key(tv::kbSpace);
    app->Run();

    EXPECT_EQ(seen, (std::vector<std::string>{"1200"}));
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Error");
    EXPECT_EQ(harness.boxes[0].lines(),
              (std::vector<std::string>{"Not enough memory for this", "operation."}));
    expectWindow({{std::string(1200, 'w')}, std::string(1200, 'w'), "", "A-----"});
}

// F6 opens the window only while no window is open; then it moves between windows.
TEST_F(SigWindowInput, TheMenusOpenTheWindowInEitherMode) {
    startWith({"A", "B"});
    harness.thenKey(tv::kbAltS, tv::kbAltShift);
    type("a");  // Sigs > Add Sig
    note();
    harness.thenKey(tv::kbAltS, tv::kbAltShift);
    type("i");  // Sigs > Display Sigs
    note();
    harness.thenKey(tv::kbF6);  // selects the next window: the same one, nothing else changes
    note();
    app->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"B A----L", "A --FDHL", "A --FDHL"}));
    EXPECT_EQ(windowCount(), 1);
}

}  // namespace
}  // namespace wren_test
