#include "tv/widgets/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sig_window_fixture.h"

// The window as it is built, found, focused, closed, and refused.

namespace wren_test {
namespace {

using namespace wrenlist;

using SigWindowBuild = SigWindowTest;

struct ButtonRow {
    int left;
    const char* title;
    std::uint16_t command;
    std::uint8_t flags;
};

TEST_F(SigWindowBuild, HasItsBoundsTitleMemoAndButtonsInFocusOrder) {
    startWith({"A"});
    openToAdd();
    TSigWindow& w = window();
    EXPECT_EQ(w.Title, "Sig. Window");
    EXPECT_EQ(w.Size, (tv::TPoint{80, 17}));
    EXPECT_EQ(w.Options & tv::ofCentered, tv::ofCentered);
    EXPECT_TRUE(w.Flags & tv::wfClose);
    // Centred on the 80x23 desktop.
    EXPECT_EQ(w.Origin, (tv::TPoint{0, 3}));

    const std::vector<tv::TView*>& views = w.Subviews();
    ASSERT_EQ(views.size(), 8u);
    auto* memoView = dynamic_cast<tv::TMemo*>(views[0]);
    ASSERT_NE(memoView, nullptr);
    EXPECT_EQ(memoView, SigMemo);
    EXPECT_EQ(memoView->GetBounds(), tv::TRect(1, 2, 79, 13));
    EXPECT_EQ(memoView->BufSize(), 1200u);

    const ButtonRow expected[] = {
        {1, "~A~dd sig", cmSigAdd, tv::bfNormal},    {12, "~C~ancel", cmSigCancel, tv::bfDefault},
        {23, "~B~ack", cmSigBack, tv::bfNormal},     {34, "~F~orward", cmSigForward, tv::bfNormal},
        {45, "~D~elete", cmSigDelete, tv::bfNormal}, {56, "C~h~oose", cmSigChoose, tv::bfNormal},
        {67, "~L~ast", cmSigLast, tv::bfNormal},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].title);
        auto* b = dynamic_cast<tv::TButton*>(views[i + 1]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetBounds(), tv::TRect(expected[i].left, 14, expected[i].left + 11, 16));
        EXPECT_EQ(b->Title, expected[i].title);
        EXPECT_EQ(b->Command, expected[i].command);
        EXPECT_EQ(b->Flags, expected[i].flags);
    }
    // The memo has the focus when the window opens.
    EXPECT_EQ(w.Current, SigMemo);
    EXPECT_TRUE(SigMemo->GetState(tv::sfFocused));
}

TEST_F(SigWindowBuild, DrawsItsFrameAndButtonRow) {
    startWith({"A", "B"});
    openToBrowse();
    app->Refresh();
    const tv::HeadlessBackend& s = harness.screen();
    EXPECT_NE(s.line(kWindowTop).find(" Sig. Window "), std::string::npos) << s.dump();
    EXPECT_EQ(s.text(1, kMemoTop, 3), "A  ");
    EXPECT_EQ(s.line(kButtonRow),
              "║ Add sig  ▄  Cancel  ▄   Back   ▄ Forward  ▄  Delete  ▄  Choose  ▄   Last   ▄ ║");
}

// Tab goes round the memo and the buttons that can be pressed, in insertion order.
TEST_F(SigWindowBuild, TabMovesTheFocusInInsertionOrderPastDisabledButtons) {
    startWith({"A", "B", "C"});
    openToBrowse();
    std::vector<std::string> focused;
    auto note = [&](tv::HeadlessBackend&) {
        tv::TView* v = window().Current;
        if (v == SigMemo) {
            focused.push_back("memo");
        } else if (auto* b = dynamic_cast<tv::TButton*>(v)) {
            focused.push_back(b->Title);
        }
    };
    harness.then(note);
    for (int i = 0; i < 6; ++i) {
        harness.thenKey(tv::kbTab);
        harness.then(note);
    }
    harness.thenKey(tv::kbShiftTab);
    harness.then(note);
    app->Run();
    EXPECT_EQ(focused, (std::vector<std::string>{"memo", "~C~ancel", "~F~orward", "~D~elete",
                                                 "C~h~oose", "~L~ast", "memo", "~L~ast"}));
}

using SigWindowOnce = SigWindowTest;

// An opening finds the open window by its answer to the ping: no second window, and the window
// comes back to the front with its text and the focus within it as they were.
TEST_F(SigWindowOnce, AnOpeningBringsTheOpenWindowForward) {
    startWith({"A", "B"});
    TSigWindow* opened = openToAdd();
    TSigWindow* first = &window();
    EXPECT_EQ(opened, first);
    setMemo("typed");
    first->FocusNext(false);  // to Cancel
    tv::TView* focusedButton = first->Current;
    auto* other = new tv::TWindow(tv::TRect(5, 5, 40, 12), "Other", tv::wnNoNumber);
    app->InsertWindow(other);
    ASSERT_EQ(tv::Desktop->Current, other);

    EXPECT_EQ(openToAdd(), first);
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(&window(), first);
    EXPECT_EQ(tv::Desktop->Current, first);
    EXPECT_EQ(first->Current, focusedButton);
    EXPECT_EQ(memo(), "typed");
}

TEST_F(SigWindowOnce, WithNoWindowOpenThePingGetsNoAnswer) {
    startWith({"A"});
    EXPECT_EQ(openWindow(), nullptr);
    openToAdd();
    EXPECT_NE(openWindow(), nullptr);
}

using SigWindowClose = SigWindowTest;

struct CloseCase {
    const char* name;
    std::function<void(tv::HeadlessBackend&)> input;
    bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

const CloseCase kCloseCases[] = {
    {"Esc", [](tv::HeadlessBackend& b) { b.pushKey(tv::kbEsc); }, false},
    {"CancelByTabAndSpace",
     [](tv::HeadlessBackend& b) {
         b.pushKey(tv::kbTab);
         b.pushKey(tv::kbSpace);
     },
     true},
    {"CancelByTabAndEnter",
     [](tv::HeadlessBackend& b) {
         b.pushKey(tv::kbTab);
         b.pushKey(tv::kbEnter);
     },
     true},
    {"CancelByMouse",
     [](tv::HeadlessBackend& b) { b.pushClick(buttonColumn(cmSigCancel), kButtonRow); }, true},
    {"CloseIconByMouse", [](tv::HeadlessBackend& b) { b.pushClick(3, kWindowTop); }, true},
    {"AltF3", [](tv::HeadlessBackend& b) { b.pushKey(tv::kbAltF3); }, true},
};

class SigWindowClosing : public SigWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// Closing discards the memo's text and nothing else: the list, SigCurrent, the states and the
// database stay as they were.
TEST_P(SigWindowClosing, ClosesOnlyByCancelOrTheFrame) {
    startWith({"A", "B", "C"});
    openToBrowse();
    window().StepForward();
    setMemo("edited, never added");
    const ino_t before = dbInode();
    harness.then(GetParam().input);
    bool openAfter = true;
    harness.then([&](tv::HeadlessBackend&) { openAfter = openWindow() != nullptr; });
    app->Run();

    EXPECT_EQ(openAfter, !GetParam().closes);
    EXPECT_EQ(windowCount(), GetParam().closes ? 0 : 1);
    EXPECT_EQ(list(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(states(), "-BFDHL");
    EXPECT_EQ(dbInode(), before);
    if (GetParam().closes)
        EXPECT_EQ(SigMemo, nullptr);
    else
        EXPECT_EQ(memo(), "edited, never added");
}

INSTANTIATE_TEST_SUITE_P(Inputs, SigWindowClosing, ::testing::ValuesIn(kCloseCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A window that keeps the focus: the desktop cannot move it away, so a new window is discarded
// by InsertWindow.
class FocusKeepingWindow : public tv::TWindow {
  public:
    FocusKeepingWindow() : tv::TWindow(tv::TRect(0, 0, 30, 8), "Busy", tv::wnNoNumber) {}
    bool Valid(std::uint16_t command) override {
        return command != tv::cmReleasedFocus && tv::TWindow::Valid(command);
    }
};

using SigWindowRefused = SigWindowTest;

// The opening gives up quietly: no window, no box, the states, SigCurrent and the memo reference
// untouched; once the desktop accepts windows again, the next opening works.
TEST_F(SigWindowRefused, AWindowTheDesktopDiscardsEndsTheOpeningQuietly) {
    startWith({"A", "B", "C"});
    auto* busy = new FocusKeepingWindow;
    app->InsertWindow(busy);
    ASSERT_EQ(tv::Desktop->Current, busy);
    const std::string statesBefore = states();
    for (int mode = 0; mode < 2; ++mode) {
        TSigWindow* opened = mode == 0 ? openToAdd() : openToBrowse();
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(openWindow(), nullptr);
        EXPECT_EQ(SigMemo, nullptr);
        EXPECT_EQ(states(), statesBefore);
        EXPECT_EQ(current(), "C");
    }
    EXPECT_TRUE(harness.boxes.empty());
    // Refreshing after an outside change finds no window either.
    SigCurrentChanged();

    tv::Destroy(busy);
    app->Idle();
    openToBrowse();
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_EQ(memo(), "A");
    EXPECT_EQ(states(), "--FDHL");
}

}  // namespace
}  // namespace wren_test
