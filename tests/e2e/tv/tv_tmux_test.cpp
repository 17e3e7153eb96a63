// The windowing layer through the terminal backend: tv_demo runs in tmux, keys and mouse reports
// go in, the captured screen and the pane's terminal modes are checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace wren_test {
namespace {

const std::string kDemo = TV_DEMO_PATH;

class TvDemo : public ::testing::Test {
  protected:
    // Runs the shell command in a pane that stays after it, so that the screen and the
    // terminal modes it left can be read.
    void start(const std::string& command) {
        session = std::make_unique<TmuxSession>(dir.path(), command + "; exec sleep 60");
        ASSERT_TRUE(session->started());
    }
    std::string file(const std::string& name) const { return dir.file(name); }
    std::string status() { return waitForStatus(file("status")); }

    void expectTerminalGivenBack() {
        EXPECT_EQ(session->format("#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} "
                                  "#{mouse_sgr_flag}"),
                  "0 0 0 0")
            << "terminal modes left on after the exit";
        EXPECT_TRUE(session->waitForGone({"Alt-X Exit"})) << session->screen();
    }

    wren_test::TempDir dir;
    std::unique_ptr<TmuxSession> session;
};

TEST_F(TvDemo, KeysMouseTextAndResizeWorkAndTheExitGivesTheTerminalBack) {
    start(shellQuote(kDemo) + "; echo $? > " + shellQuote(file("status")));
    TmuxSession& s = *session;
    ASSERT_TRUE(s.waitFor({"Alt-X Exit", "File  Edit"})) << s.screen();

    // F10, arrows and Enter work the menu; Enter closes the box.
    s.keys("F10 Down");
    ASSERT_TRUE(s.waitFor({"Message     F2"})) << s.screen();
    s.keys("Down Up Enter");
    ASSERT_TRUE(s.waitFor({"Demo message", "Information"})) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.waitForGone({"Demo message"})) << s.screen();

    // The mouse opens the menu and chooses an item; typed UTF-8 goes through the input line.
    s.click(3, 0);
    ASSERT_TRUE(s.waitFor({"Name...     F3"})) << s.screen();
    s.click(5, 3);
    ASSERT_TRUE(s.waitFor({"Name:"})) << s.screen();
    s.text("héllo wörld");
    s.keys("Enter");
    ASSERT_TRUE(s.waitFor({"You typed: héllo wörld"})) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.waitForGone({"You typed"})) << s.screen();

    // A resize redraws: the status line follows the bottom, also below 80x24.
    for (const auto& [width, height] : {std::pair{100, 30}, {60, 20}, {80, 25}}) {
        ASSERT_TRUE(s.resize(width, height));
        EXPECT_TRUE(poll(5, [&] { return s.row(height - 1).rfind(" Alt-X Exit", 0) == 0; }))
            << "no status line on the last row at " << width << "x" << height << "\n"
            << s.screen();
    }

    s.keys("M-x");
    EXPECT_EQ(status(), "0\n");
    expectTerminalGivenBack();
}

TEST_F(TvDemo, SigtermGivesTheTerminalBackAndEndsByTheSignal) {
    // The program runs in the background of its shell to be signalled alone; fd 3 hands it
    // the terminal.
    start("exec 3<&0; " + shellQuote(kDemo) + " 0<&3 3<&- & echo $! > " + shellQuote(file("pid")) +
          "; wait $!; echo $? > " + shellQuote(file("status")));
    ASSERT_TRUE(session->waitFor({"Alt-X Exit"})) << session->screen();
    const std::string pid = waitForStatus(file("pid"));
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(std::system(("kill -TERM " + pid).c_str()), 0);
    EXPECT_EQ(status(), "143\n");
    expectTerminalGivenBack();
}

TEST_F(TvDemo, AStartThatCannotWorkPrintsOneLineNamingTerm) {
    start("TERM=no-such-terminal " + shellQuote(kDemo) + " 2> " + shellQuote(file("err")) +
          "; echo $? > " + shellQuote(file("status")));
    EXPECT_NE(status(), "0\n");
    const std::string err = wren_test::readBytes(file("err")).value_or("");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("\"no-such-terminal\""), std::string::npos) << err;

    // Without a terminal at all.
    const std::string run =
        "TERM=xterm " + shellQuote(kDemo) + " </dev/null >/dev/null 2>" + shellQuote(file("err"));
    EXPECT_NE(std::system(run.c_str()), 0) << "started without a terminal";
    const std::string noTerminal = wren_test::readBytes(file("err")).value_or("");
    EXPECT_NE(noTerminal.find("TERM=xterm"), std::string::npos) << noTerminal;
}

}  // namespace
}  // namespace wren_test
