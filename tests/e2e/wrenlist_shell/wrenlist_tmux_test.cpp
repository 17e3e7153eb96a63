#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using wren_test::kConfigFileName;
using wren_test::readBytes;
using wren_test::TmuxSession;
using wren_test::writeBytes;

// Runs wrenlist in dir; afterwards the shell notes its exit status and the terminal's modes,
// and keeps the pane open so that its state can be read.
std::string wrenlistThenReport() {
    return wren_test::runNotingStatus(WRENLIST_PATH, "status.txt",
                                      "stty -a > stty.txt; echo AFTER-WRENLIST");
}

class WrenlistInTmux : public ::testing::Test {
  protected:
    std::string file(const std::string& name) const { return dir.file(name); }
    // Every location set, a database of one sig.
    void writeLocations(const std::string& activeSig, const std::string& emailInfo) {
        writeBytes(file(kConfigFileName), "SIGS.DB\r\n" + activeSig + "\r\nEMAIL.INF\r\n");
        writeBytes(file("SIGS.DB"), std::string("Carpe diem\0", 11));
        writeBytes(file("EMAIL.INF"), emailInfo);
    }
    // The exit status, once the shell has written it.
    std::string waitForStatus() { return wren_test::waitForStatus(file("status.txt")); }

    // After wrenlist ended: the normal screen, a visible cursor, no mouse reports, a normal
    // keypad, and a line-editing terminal that echoes.
    void expectTerminalRestored(TmuxSession& tmux) {
        EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
        EXPECT_EQ(tmux.format("#{cursor_flag}"), "1");
        EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}"),
                  "000");
        EXPECT_EQ(tmux.format("#{keypad_cursor_flag}"), "0");
        const std::string stty = readBytes(file("stty.txt")).value_or("");
        std::set<std::string> modes;
        std::istringstream words(stty);
        for (std::string w; words >> w;) modes.insert(w);
        for (const char* mode : {"icanon", "echo", "icrnl", "opost", "isig"}) {
            EXPECT_TRUE(modes.count(mode)) << mode << " in " << stty;
        }
    }

    wren_test::TempDir dir;
};

TEST_F(WrenlistInTmux, WithoutAConfigFileShowsTheFourWarningsInOrder) {
    TmuxSession tmux(dir.path(), wrenlistThenReport());
    const char* const boxes[][2] = {
        {"Error opening config file - the", "file locations must be entered."},
        {"Sigs DB file not found, please", "the file menu).  Vorbo"},
        {"Active sig file not found, please", "the file menu).  Vorbo"},
        {"e-mail info file not found, please", "the file menu).  Vorbo"},
    };
    for (const auto& box : boxes) {
        ASSERT_TRUE(tmux.waitFor({"Warning", "Corvanel", box[0], box[1], "OK"})) << tmux.screen();
        // The menu bar and the status line stand behind the box.
        const std::string screen = tmux.screen();
        EXPECT_NE(screen.find("File"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Alt-X Exit"), std::string::npos) << screen;
        tmux.keys("Enter");
        ASSERT_TRUE(tmux.waitForGone({box[0]})) << tmux.screen();
    }
    EXPECT_FALSE(tmux.waitFor({"Warning"}, 0.5)) << tmux.screen();
    tmux.keys("M-x");
    EXPECT_EQ(waitForStatus(), "0\n");
}

TEST_F(WrenlistInTmux, F9WritesTheActiveSigFileAndAltXLeavesACleanTerminal) {
    writeLocations("ACTIVE.SIG", "A. Writer\r\nTown\r\n");
    TmuxSession tmux(dir.path(), wrenlistThenReport());
    ASSERT_TRUE(tmux.waitFor({"File", "Choose Sig", "Alt-X Exit"})) << tmux.screen();
    EXPECT_EQ(tmux.format("#{alternate_on}"), "1");

    tmux.keys("F9");
    ASSERT_TRUE(wren_test::poll(10, [&] { return std::filesystem::exists(file("ACTIVE.SIG")); }));
    EXPECT_EQ(readBytes(file("ACTIVE.SIG")), "-- \r\nCarpe diem\r\n\r\nA. Writer\r\nTown\r\n");
    EXPECT_EQ(tmux.screen().find("Warning"), std::string::npos) << tmux.screen();

    tmux.keys("M-x");
    EXPECT_EQ(waitForStatus(), "0\n");
    ASSERT_TRUE(tmux.waitFor({"AFTER-WRENLIST"})) << tmux.screen();
    expectTerminalRestored(tmux);
    EXPECT_EQ(tmux.screen().find("Choose Sig"), std::string::npos) << tmux.screen();
}

TEST_F(WrenlistInTmux, ARunTimeStopGivesTheTerminalBackBeforeItsOneLineReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
    // Loading a 2 GB (sparse) database under a 400 MB address-space limit runs out of memory:
    // a run-time stop (203) once the screen is up.
    writeLocations("ACTIVE.SIG", "");
    std::filesystem::resize_file(file("SIGS.DB"), std::uintmax_t{2} << 30);
    TmuxSession tmux(dir.path(), wren_test::scriptNotingStatus(
                                     file("limited.sh"), "ulimit -v 400000\n", WRENLIST_PATH,
                                     "status.txt", "stty -a > stty.txt; echo AFTER-WRENLIST"));

    EXPECT_EQ(waitForStatus(), "203\n");
    ASSERT_TRUE(tmux.waitFor({"AFTER-WRENLIST"})) << tmux.screen();
    expectTerminalRestored(tmux);
    // The report stands on the normal screen just above the shell's line (wrapped at 80 columns).
    const std::string screen = tmux.screen();
    const auto report = screen.find("wrenlist: run-time stop 203");
    ASSERT_NE(report, std::string::npos) << screen;
    std::string shown = screen.substr(report, screen.find("AFTER-WRENLIST") - report);
    std::erase(shown, '\n');
    EXPECT_EQ(shown, "wrenlist: run-time stop 203: out of memory") << screen;
#endif
}

// The process ids of the children of pid (from /proc).
std::vector<pid_t> childrenOf(pid_t pid) {
    const std::string path =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    std::vector<pid_t> out;
    std::istringstream in(readBytes(path).value_or(""));
    for (pid_t child; in >> child;) out.push_back(child);
    return out;
}

struct SignalCase {
    const char* name;
    int signal;
};
std::ostream& operator<<(std::ostream& out, const SignalCase& c) {
    return out << c.name;
}

class StopSignal : public WrenlistInTmux, public ::testing::WithParamInterface<SignalCase> {};

// The signal ends wrenlist with the terminal given back as it was.
TEST_P(StopSignal, RestoresTheTerminalAndEnds) {
    writeLocations("ACTIVE.SIG", "");
    TmuxSession tmux(dir.path(), wrenlistThenReport());
    ASSERT_TRUE(tmux.waitFor({"Choose Sig", "Alt-X Exit"})) << tmux.screen();
    const pid_t shell = static_cast<pid_t>(std::stol(tmux.format("#{pane_pid}")));
    const std::vector<pid_t> children = childrenOf(shell);
    ASSERT_EQ(children.size(), 1u);

    ASSERT_EQ(kill(children[0], GetParam().signal), 0);
    EXPECT_EQ(waitForStatus(), std::to_string(128 + GetParam().signal) + "\n");
    ASSERT_TRUE(tmux.waitFor({"AFTER-WRENLIST"})) << tmux.screen();
    expectTerminalRestored(tmux);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
