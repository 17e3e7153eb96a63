#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sig_window_fixture.h"

// Every row of the window's command-state rules, each checked with the list, SigCount, the memo,
// the buttons and the database file. States read "ABFDHL": Add, Back, Forward, Delete, cHoose,
// Last, '-' where disabled.

namespace wren_test {
namespace {

struct StateCase {
    const char* name;
    Sigs sigs;
    bool withActiveSig;
    std::vector<WindowStep> steps;
    Expected expected;
};
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

const Sigs kABC = {"A", "B", "C"};

// After start-up SigCurrent is the last sig read.
const StateCase kStateCases[] = {
    // Opening in add mode: Add, and Last only with a current sig; the memo is left alone.
    {"AddModeOnAnEmptyList", {}, true, {{Act::OpenAdd}}, {{}, "(none)", "", "A-----"}},
    {"AddModeWithSigs", kABC, true, {{Act::OpenAdd}}, {kABC, "C", "", "A----L"}},
    {"AddModeOverBrowsingKeepsTheShownSig",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::Forward}, {Act::OpenAdd}},
     {kABC, "B", "B", "A----L"}},
    {"AddModeWithoutActiveSigLocation", kABC, false, {{Act::OpenAdd}}, {kABC, "C", "", "A----L"}},

    // Opening in browse mode: the first sig is current and shown.
    {"BrowseEmptyListKeepsTheMemo",
     {},
     true,
     {{Act::OpenAdd}, {Act::Type, "typed"}, {Act::OpenBrowse}},
     {{}, "(none)", "typed", "------"}},
    {"BrowseOneSig", {"only"}, true, {{Act::OpenBrowse}}, {{"only"}, "only", "only", "---DHL"}},
    {"BrowseOneSigWithoutActiveSigLocation",
     {"only"},
     false,
     {{Act::OpenBrowse}},
     {{"only"}, "only", "only", "---D-L"}},
    {"BrowseSeveral", kABC, true, {{Act::OpenBrowse}}, {kABC, "A", "A", "--FDHL"}},
    {"BrowseSeveralWithoutActiveSigLocation",
     kABC,
     false,
     {{Act::OpenBrowse}},
     {kABC, "A", "A", "--FD-L"}},
    {"BrowseAgainGoesBackToTheFirst",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::Last}, {Act::OpenBrowse}},
     {kABC, "A", "A", "--FDHL"}},

    // Back and Forward.
    {"ForwardToTheMiddle",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::Forward}},
     {kABC, "B", "B", "-BFDHL"}},
    {"ForwardToTheLast",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::Forward}, {Act::Forward}},
     {kABC, "C", "C", "-B-DHL"}},
    {"BackToTheMiddle",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::Last}, {Act::Back}},
     {kABC, "B", "B", "-BFDHL"}},
    {"BackToTheFirst",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::Last}, {Act::Back}, {Act::Back}},
     {kABC, "A", "A", "--FDHL"}},

    // Last.
    {"LastInBrowseMode", kABC, true, {{Act::OpenBrowse}, {Act::Last}}, {kABC, "C", "C", "-B-DHL"}},
    {"LastInBrowseModeOnAListOfOne",
     {"only"},
     true,
     {{Act::OpenBrowse}, {Act::Last}},
     {{"only"}, "only", "only", "---DHL"}},
    {"LastInAddModeMovesOnlyTheInsertionPoint",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::OpenAdd}, {Act::Type, "half typed"}, {Act::Last}},
     {kABC, "C",
      "half typed"
      "A",
      "A----L"}},

    // Add sig, Choose: no state changes.
    {"AddChangesNoState",
     kABC,
     true,
     {{Act::OpenAdd}, {Act::Type, "D"}, {Act::Add}},
     {{"A", "B", "C", "D"}, "D", "", "A----L"}},
    {"ChooseChangesNoState",
     kABC,
     true,
     {{Act::OpenBrowse}, {Act::Forward}, {Act::Choose}},
     {kABC, "B", "B", "-BFDHL"}},
};

class CommandStates : public SigWindowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CommandStates, FollowTheAction) {
    const StateCase& c = GetParam();
    startWith(c.sigs, c.withActiveSig);
    perform(c.steps);
    expectWindow(c.expected);
    EXPECT_TRUE(harness.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandStates, ::testing::ValuesIn(kStateCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using CommandStatesAfterCancel = SigWindowTest;

// Cancel closes the window and leaves the list and the states as they were; the next opening sets
// them again.
TEST_F(CommandStatesAfterCancel, AreLeftUntilTheNextOpening) {
    startWith(kABC);
    openToBrowse();
    window().StepForward();
    sendToWindow(wrenlist::cmSigCancel);
    EXPECT_EQ(openWindow(), nullptr);
    EXPECT_EQ(wrenlist::SigMemo, nullptr);
    EXPECT_EQ(states(), "-BFDHL");
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(list(), kABC);

    openToAdd();
    EXPECT_EQ(states(), "A----L");
    EXPECT_EQ(memo(), "");  // a new window
    EXPECT_EQ(current(), "B");
}

}  // namespace
}  // namespace wren_test
