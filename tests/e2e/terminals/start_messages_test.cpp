/*
 * Checks what wrenlist says when it cannot show its screen: in a terminal that is too small it
 * waits behind a notice until there is room, and where it cannot start it exits with status 1 and
 * one line on stderr. Both tests run the program in a tmux pane with a temporary folder; the
 * second takes its command lines and expected texts from the table at the end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace wren_test {
namespace {

// Each message is one line that says what is wrong and what to do about it.

TEST(TooSmallTerminal, SaysSoOnOneRowUntilItIsLargeEnough) {
    wren_test::TempDir dir;
    TmuxSession pane(SessionSetup{dir.path(), 60, 20, "xterm-256color", {}},
                     shellQuote(WRENLIST_PATH));
    const std::string notice = "Terminal 60x20 is too small: make it at least 80x24";
    ASSERT_TRUE(pane.waitFor({notice})) << pane.capture();
    // Also after a resize that leaves it too small, with the new size.
    ASSERT_TRUE(pane.resize(70, 22));
    ASSERT_TRUE(pane.waitFor({"Terminal 70x22 is too small: make it at least 80x24"}))
        << pane.capture();
    // Exactly the minimum that the notice names, so this checks the limit itself.
    ASSERT_TRUE(pane.resize(80, 24));
    EXPECT_TRUE(pane.waitForGone({"too small"})) << pane.capture();
    EXPECT_TRUE(pane.waitFor({"Alt-X Exit"})) << pane.capture();
}

struct FailedStart {
    const char* name;
    const char* shell;  // runs wrenlist, its stderr to err.txt
    std::vector<std::string> needles;
};

// GoogleTest finds this through the argument's namespace and prints the name in its failure
// output.
void PrintTo(const FailedStart& f, std::ostream* os) {
    *os << f.name;
}

class StartThatCannotWork : public ::testing::TestWithParam<FailedStart> {};

TEST_P(StartThatCannotWork, PrintsOneLineThatSaysWhatToDo) {
    wren_test::TempDir dir;
    const std::string program = shellQuote(WRENLIST_PATH);
    std::string shell = GetParam().shell;
    // Each command must contain WRENLIST (8 characters), or replace throws; only the first one is
    // replaced.
    shell.replace(shell.find("WRENLIST"), 8, program);
    // The status is written after the program ends, so err.txt is complete by then. The sleep
    // keeps the pane open for the captures.
    TmuxSession pane(SessionSetup{dir.path(), 80, 24, "xterm-256color", {}},
                     shell + " 2> err.txt; echo $? > status.txt; exec sleep 60");
    std::string status;
    ASSERT_TRUE(poll(10, [&] {
        // The shell creates the file before echo fills it, so only the newline shows that the
        // status is complete.
        status = readBytes(dir.file("status.txt")).value_or("");
        return !status.empty() && status.back() == '\n';
    })) << pane.capture();
    EXPECT_EQ(status, "1\n");
    const std::string err = readBytes(dir.file("err.txt")).value_or("");
    // The first newline must be the last byte. An empty text also passes here, as npos equals 0 -
    // 1, but fails the prefix check that follows.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    EXPECT_EQ(err.rfind("wrenlist: ", 0), 0u) << err;
    for (const std::string& needle : GetParam().needles) {
        EXPECT_NE(err.find(needle), std::string::npos) << needle << " not in: " << err;
    }
    // Nothing was drawn before giving up.
    const std::string screen = pane.capture();
    EXPECT_EQ(screen.find_first_not_of(" \n"), std::string::npos) << screen;
}

// The lambda makes each name part of the test's name, so names must be unique and without spaces
// or dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartThatCannotWork,
    ::testing::Values(
        FailedStart{"UnknownTerm",
                    "TERM=no-such-terminal WRENLIST",
                    {"\"no-such-terminal\"", "TERM=xterm-256color", "terminfo/n/no-such-terminal"}},
        FailedStart{"NoTerm", "env -u TERM WRENLIST", {"TERM is not set", "TERM=xterm-256color"}},
        // Known types that cannot address the cursor: plain, and hard-copy.
        FailedStart{"DumbTerm",
                    "TERM=dumb WRENLIST",
                    {"\"dumb\" cannot move the cursor", "TERM=xterm-256color"}},
        FailedStart{"HardCopyTerm",
                    "TERM=tty33 WRENLIST",
                    {"\"tty33\" cannot move the cursor", "TERM=xterm-256color"}},
        FailedStart{"NoTerminal",
                    "WRENLIST </dev/null >/dev/null",
                    {"TERM=xterm-256color", "run it in a terminal"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace wren_test
