/*
 * Starts the application with different contents of SIGSDB.CFG and checks what the user meets:
 * which boxes appear and in what order, which commands are enabled and how many sigs were loaded.
 * Boxes are shown inside start(), so files and any special answers must be in place before that
 * call, and the checks need no Run(). Further tests look at the screen behind each box, other ways
 * of closing one, and the hidden window that holds the clipboard from start-up until the
 * application is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "manager/commands.h"
#include "manager_harness/sig_app_harness.h"
#include "support/sig_folder.h"
#include "tv/app/desktop.h"
#include "tv/editor/clipboard.h"
#include "tv/editor/edit_window.h"

namespace wren_test {
namespace {

using namespace wrenlist;
using Lines = std::vector<std::string>;

// The expected texts are wrapped as on the screen but not centred, since they are compared with
// lines() and not with the padded rows.
const Lines kBoxA = {"Corvanel", "Error opening config file - the",
                     "file locations must be entered.", "Vorbo"};
const Lines kBoxB = {"Corvanel", "Sigs DB file not found, please", "enter location (option in",
                     "the file menu).  Vorbo"};
const Lines kBoxC = {"Corvanel", "Active sig file not found, please", "enter location (option in",
                     "the file menu).  Vorbo"};
const Lines kBoxD = {"Corvanel", "e-mail info file not found, please", "enter location (option in",
                     "the file menu).  Vorbo"};
// Three entries are enough although the box has four rows: lines() gives no entry for the blank
// one.
const Lines kNotFound = {"Corvanel", "ERROR:2", "File could not be found"};

struct ExpectedBox {
    std::string title;
    Lines lines;
};

// An empty location and a missing file differ. An empty database location disables Add, Delete,
// Display and Choose Sig, while MISSING.DB brings an Error box and leaves Add, Delete and Display
// enabled. An empty e-mail info location costs only a warning.
struct StartUpCase {
    const char* name;
    // nullopt means no file at all, and "" a file of zero bytes. Only the first brings up kBoxA
    // and leaves ConfigFound false.
    std::optional<std::string> config;  // the bytes of SIGSDB.CFG, when it exists
    std::vector<ExpectedBox> boxes;
    std::vector<std::uint16_t> disabled;  // of the program's commands, every other stays enabled
    std::size_t sigCount;
};
void PrintTo(const StartUpCase& c, std::ostream* os) {
    *os << c.name;
}

// Every command listed here is checked in each case, so one that is disabled by mistake fails just
// like one left enabled. A new command is covered only once it is added.
const std::vector<std::uint16_t> kProgramCommands = {
    cmSetSigbase, cmActiveSig, cmEmailInfo, cmAddSig,       cmDeleteSig, cmDisplaySigs,
    cmChooseSig,  cmAbout,     cmSigAdd,    cmSigCancel,    cmSigBack,   cmSigForward,
    cmSigDelete,  cmSigChoose, cmSigLast,   cmViewLocations};

// SIGS.DB holds two sigs, EMAIL.INF exists; other names do not exist.
const StartUpCase kStartUpCases[] = {
    {"no config file",
     std::nullopt,
     {{"Warning", kBoxA}, {"Warning", kBoxB}, {"Warning", kBoxC}, {"Warning", kBoxD}},
     {cmAddSig, cmDeleteSig, cmDisplaySigs, cmChooseSig, cmSigChoose},
     0},
    {"empty config file",
     "",
     {{"Warning", kBoxB}, {"Warning", kBoxC}, {"Warning", kBoxD}},
     {cmAddSig, cmDeleteSig, cmDisplaySigs, cmChooseSig, cmSigChoose},
     0},
    {"all three locations", configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"), {}, {}, 2},
    {"only the e-mail info location empty",
     configBytes("SIGS.DB", "ACTIVE.SIG", ""),
     {{"Warning", kBoxD}},
     {},
     2},
    {"active sig location empty",
     configBytes("SIGS.DB", "", "EMAIL.INF"),
     {{"Warning", kBoxC}},
     {cmChooseSig, cmSigChoose},
     2},
    {"sig database location empty",
     configBytes("", "ACTIVE.SIG", "EMAIL.INF"),
     {{"Warning", kBoxB}},
     {cmAddSig, cmDeleteSig, cmDisplaySigs, cmChooseSig},
     0},
    {"sig database missing, then C and D",
     configBytes("MISSING.DB", "", ""),
     {{"Error", kNotFound}, {"Warning", kBoxC}, {"Warning", kBoxD}},
     {cmChooseSig, cmSigChoose},
     0},
    {"sig database missing, other locations set",
     configBytes("MISSING.DB", "ACTIVE.SIG", "EMAIL.INF"),
     {{"Error", kNotFound}},
     {},
     0},
};

class StartUp : public SigAppTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUp, ShowsTheBoxesInOrderAndSetsTheCommands) {
    const StartUpCase& c = GetParam();
    // The files must exist before start(), which reads them. Two sigs are written, which is where
    // the sigCount of 2 in the table comes from.
    writeSigs("SIGS.DB", {"first sig", "second sig"});
    write("EMAIL.INF", "A. Writer\r\n");
    if (c.config) write(kConfigFileName, *c.config);

    start();

    // Stops the test on a wrong count, because the loop below indexes both lists; the dump shows
    // what was on the screen.
    ASSERT_EQ(harness.boxes.size(), c.boxes.size()) << harness.screen().dump();
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        EXPECT_EQ(harness.boxes[i].title, c.boxes[i].title) << "box " << i;
        EXPECT_EQ(harness.boxes[i].lines(), c.boxes[i].lines) << "box " << i;
    }
    for (std::uint16_t command : kProgramCommands) {
        // A command is expected to be enabled unless the case names it, so an empty list means
        // that all of them are.
        const bool expectDisabled =
            std::find(c.disabled.begin(), c.disabled.end(), command) != c.disabled.end();
        EXPECT_EQ(tv::TView::CommandEnabled(command), !expectDisabled) << "command " << command;
    }
    // The database is loaded before the event loop starts.
    EXPECT_EQ(state().SigCount, c.sigCount);
    EXPECT_EQ(state().ConfigFound, c.config.has_value());
}

// These case names contain blanks and commas, which GoogleTest rejects, so they go through
// testNameOf() first.
INSTANTIATE_TEST_SUITE_P(Cases, StartUp, ::testing::ValuesIn(kStartUpCases),
                         [](const auto& testCase) { return testNameOf(testCase.param.name); });

using StartUpScreen = SigAppTest;

TEST_F(StartUpScreen, BoxesShowOneAtATimeOverTheMenuBarAndStatusLine) {
    start();
    ASSERT_EQ(harness.boxes.size(), 4u);
    // Each ShownBox carries its own copy of the screen, so the bar in the first row and the status
    // line in the last can be checked for every box after all have closed.
    for (const ShownBox& box : harness.boxes) {
        const auto& rows = box.screen;
        EXPECT_NE(rows.front().find("File"), std::string::npos) << box.rows[0];
        EXPECT_NE(rows.back().find("Alt-X Exit"), std::string::npos) << box.rows[0];
        // Each box is alone: the one before it has been closed.
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [](const std::string& r) { return r.find("Warning") != r.npos; }),
                  1);
    }
}

TEST_F(StartUpScreen, ABoxClosedWithEscOrItsCloseIconStillLeadsToTheNext) {
    // Answers are used up in order, so Esc closes the first box and the click the second. Both
    // must be queued before start(), which does not return until the boxes are done.
    harness.answerWith(tv::kbEsc);
    harness.answerWith([](tv::HeadlessBackend& b) {
        // The close icon "[■]" near the left end of the box's top frame line.
        const tv::TPoint icon = tv::TView::TopView()->MakeGlobal({3, 0});
        b.pushClick(icon.x, icon.y);
    });
    start();
    ASSERT_EQ(harness.boxes.size(), 4u);
    // Index 3 is the last box, so reaching it with the right text shows that neither way of
    // closing cut the sequence short.
    EXPECT_EQ(harness.boxes[3].lines(), kBoxD);
}

TEST_F(StartUpScreen, TheClipboardIsAHiddenEditWindowOnTheDesktop) {
    writeLocations({"a sig"});
    start();

    // The program keeps the clipboard window only as the owner of its editor.
    ASSERT_NE(tv::Clipboard, nullptr);
    // The cast gives null when the owner is some other kind of view, and the ASSERT below then
    // stops the test before clipWindow is used.
    auto* clipWindow = dynamic_cast<tv::TEditWindow*>(tv::Clipboard->Owner);
    ASSERT_NE(clipWindow, nullptr);
    EXPECT_EQ(tv::Clipboard, clipWindow->Editor);
    EXPECT_FALSE(clipWindow->Editor->CanUndo);
    // The window has to be on the desktop and yet hidden and not current. It covers the whole
    // desktop, so if it were visible it would hide the background.
    EXPECT_FALSE(clipWindow->GetState(tv::sfVisible));
    EXPECT_TRUE(tv::Desktop->Contains(clipWindow));
    EXPECT_NE(tv::Desktop->Current, clipWindow);
    EXPECT_EQ(clipWindow->GetBounds(), tv::Desktop->GetExtent());
    EXPECT_EQ(clipWindow->Number, tv::wnNoNumber);
    // Nothing of it shows: the desktop is empty.
    EXPECT_EQ(harness.screen().findLine("Clipboard"), -1) << harness.screen().dump();

    // F6 selects no window: with only the hidden clipboard, cmNext stays disabled.
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmNext));
}

TEST_F(StartUpScreen, TheClipboardIsGoneWithTheApplication) {
    start();
    // Destroying the application must also clear the global pointer; otherwise it would still
    // point at a destroyed editor when the next test begins in the same process.
    app.reset();
    EXPECT_EQ(tv::Clipboard, nullptr);
}

}  // namespace
}  // namespace wren_test
