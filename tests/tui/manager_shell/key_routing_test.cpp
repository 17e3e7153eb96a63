/*
 * Queues key presses and a mouse click on the harness, runs the application and compares the
 * commands that reach its handler with the expected ones. The order matters: location files are
 * written first, start() then reads them while building the app, input is queued next, and Run()
 * plays it. RecordingSigApp keeps the commands in order of arrival. The table takes one route per
 * case with every location set, while the separate tests change the conditions: a window is open,
 * commands are disabled, or the mouse is used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "manager/commands.h"
#include "manager_harness/sig_app_harness.h"
#include "recording_sig_app.h"
#include "tv/app/desktop.h"
#include "tv/widgets/window.h"

namespace wren_test {
namespace {

using namespace wrenlist;
using tv::kbAltShift;

// The value of code alone decides how a press is sent: {'s'} is 0x73 and goes in as text, with
// shift ignored, while tv::kbF3 goes in as a key code together with its shift state.
struct Key {
    std::uint16_t code;  // below 0x80: a typed character
    std::uint8_t shift = 0;
};

struct RoutingCase {
    const char* name;
    std::vector<Key> keys;
    std::uint16_t command;  // the command that reaches TSigApp
};
void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

// With every location set, every command is enabled.
const RoutingCase kRoutingCases[] = {
    {"F3", {{tv::kbF3}}, cmSetSigbase},
    {"F4", {{tv::kbF4}}, cmActiveSig},
    {"F5", {{tv::kbF5}}, cmEmailInfo},
    {"AltV", {{tv::kbAltV, kbAltShift}}, cmViewLocations},
    {"F6", {{tv::kbF6}}, cmAddSig},
    {"F7", {{tv::kbF7}}, cmDeleteSig},
    {"F8", {{tv::kbF8}}, cmDisplaySigs},
    {"F9", {{tv::kbF9}}, cmChooseSig},
    {"AltA", {{tv::kbAltA, kbAltShift}}, cmAbout},
    {"AltX", {{tv::kbAltX, kbAltShift}}, tv::cmQuit},
    {"AltC_on_the_bar", {{tv::kbAltC, kbAltShift}}, cmChooseSig},
    {"File_menu_Set_Sigbase", {{tv::kbAltF, kbAltShift}, {'s'}}, cmSetSigbase},
    {"File_menu_Active_Sig", {{tv::kbAltF, kbAltShift}, {'a'}}, cmActiveSig},
    {"File_menu_Email_info", {{tv::kbAltF, kbAltShift}, {'e'}}, cmEmailInfo},
    {"File_menu_View", {{tv::kbAltF, kbAltShift}, {'v'}}, cmViewLocations},
    {"File_menu_Exit", {{tv::kbAltF, kbAltShift}, {'x'}}, tv::cmQuit},
    {"Sigs_menu_Add", {{tv::kbAltS, kbAltShift}, {'a'}}, cmAddSig},
    {"Sigs_menu_Delete", {{tv::kbAltS, kbAltShift}, {'d'}}, cmDeleteSig},
    {"Sigs_menu_Display", {{tv::kbAltS, kbAltShift}, {'i'}}, cmDisplaySigs},
    {"Help_menu_About", {{tv::kbAltH, kbAltShift}, {'a'}}, cmAbout},
};

class KeyRouting : public SigAppTest, public ::testing::WithParamInterface<RoutingCase> {
  protected:
    // Runs before the body of every case, so the locations are on disk by the time start() looks
    // for them.
    void SetUp() override { writeLocations({"a sig"}, "A. Writer\r\n"); }
};

TEST_P(KeyRouting, TheKeyIssuesItsCommand) {
    RecordingSigApp& sigApp = start<RecordingSigApp>();
    // The presses are only queued here and take effect inside Run(). A menu case needs two: Alt+F
    // opens the File menu, then 's' picks Set Sigbase.
    for (const Key& key : GetParam().keys) {
        if (key.code < 0x80) {
            harness.thenText(std::string(1, static_cast<char>(key.code)));
        } else {
            harness.thenKey(key.code, key.shift);
        }
    }
    sigApp.Run();
    // front() on an empty vector is undefined, so this has to stop the test first. Only the first
    // command is compared, because a run whose input is used up still ends with a cmQuit of its
    // own.
    ASSERT_FALSE(sigApp.commands.empty());
    EXPECT_EQ(sigApp.commands.front(), GetParam().command);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one once,
// hence spellings such as AltC_on_the_bar.
INSTANTIATE_TEST_SUITE_P(Keys, KeyRouting, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using Routing = SigAppTest;

// A window like wrenlist's own: it can be moved and closed, never zoomed.
tv::TWindow* openPlainWindow() {
    // The corners give a window of 40 columns by 10 rows: 45 - 5 and 12 - 2.
    auto* window = new tv::TWindow(tv::TRect(5, 2, 45, 12), "A window", tv::wnNoNumber);
    // A plain assignment replaces the flags set by the constructor instead of adding to them; the
    // check that cmZoom is disabled depends on this.
    window->Flags = tv::wfMove | tv::wfClose;
    return tv::Application->InsertWindow(window);
}

// An open window changes what F6 means: it arrives as cmNext instead of cmAddSig. F5 keeps its own
// command, as cmZoom is disabled for this window.
TEST_F(Routing, F6SelectsTheNextWindowWhileOneIsOpenAndF5StaysEmailInfo) {
    writeLocations({"a sig"});
    RecordingSigApp& sigApp = start<RecordingSigApp>();
    ASSERT_NE(openPlainWindow(), nullptr);
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmZoom));

    harness.thenKey(tv::kbF6);
    harness.thenKey(tv::kbF5);
    sigApp.Run();
    // The whole list is compared, so an extra command fails too. The closing cmQuit is what ends
    // Run() after the last queued key.
    const std::vector<std::uint16_t> expected = {tv::cmNext, cmEmailInfo, tv::cmQuit};
    EXPECT_EQ(sigApp.commands, expected);
}

TEST_F(Routing, F6IsAddSigAgainOnceTheWindowIsClosed) {
    writeLocations({"a sig"});
    RecordingSigApp& sigApp = start<RecordingSigApp>();
    ASSERT_NE(openPlainWindow(), nullptr);

    // The close has to come before F6 in the queue; with the window still open, F6 would select a
    // window.
    harness.thenKey(tv::kbAltF3, kbAltShift);
    harness.thenKey(tv::kbF6);
    sigApp.Run();
    const std::vector<std::uint16_t> expected = {tv::cmClose, cmAddSig, tv::cmQuit};
    EXPECT_EQ(sigApp.commands, expected);
}

TEST_F(Routing, DisabledCommandsAreNotIssuedByTheirKeys) {
    // No SIGSDB.CFG: the sig commands and Choose Sig are disabled.
    RecordingSigApp& sigApp = start<RecordingSigApp>();
    // Five presses in all must leave no trace in the list. The F3 after them shows that keys still
    // get through, so the silence is not just lost input.
    for (std::uint16_t key : {tv::kbF6, tv::kbF7, tv::kbF8, tv::kbF9}) harness.thenKey(key);
    harness.thenKey(tv::kbAltC, kbAltShift);
    harness.thenKey(tv::kbF3);
    sigApp.Run();
    const std::vector<std::uint16_t> expected = {cmSetSigbase, tv::cmQuit};
    EXPECT_EQ(sigApp.commands, expected);
}

TEST_F(Routing, ClickingChooseSigOnTheBarIssuesItAtOnce) {
    writeLocations({"a sig"});
    RecordingSigApp& sigApp = start<RecordingSigApp>();
    harness.then([](tv::HeadlessBackend& b) {
        // find() gives a byte offset, which serves as a column because the bar is ASCII up to this
        // entry. Adding 2 puts the click inside the label: an entry found at 20 is clicked at
        // column 22.
        const auto at = b.line(0).find("Choose Sig");
        ASSERT_NE(at, std::string::npos) << b.dump();
        b.pushClick(static_cast<int>(at) + 2, 0);
    });
    sigApp.Run();
    ASSERT_FALSE(sigApp.commands.empty());
    EXPECT_EQ(sigApp.commands.front(), cmChooseSig);
    // The file shows that the command was also carried out, not merely recorded.
    EXPECT_TRUE(std::filesystem::exists(file("ACTIVE.SIG")));
}

}  // namespace
}  // namespace wren_test
