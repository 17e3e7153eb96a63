#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace wren_e2e {

// Polls until done() holds; false once the timeout has passed first.
template <typename Condition>
bool poll(double seconds, Condition done) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// s in single quotes for sh.
std::string shellQuote(const std::string& s);

// A pane command: runs program, writes its exit status to statusFile, runs the shell commands in
// `after`, then keeps the pane open, so that the screen the program left can still be read.
std::string runNotingStatus(const std::string& program, const std::string& statusFile,
                            const std::string& after = "");

// The exit status that runNotingStatus writes, once the line is complete; "" after the timeout.
std::string waitForStatus(const std::string& path, double seconds = 10);

// Waits until the file holds exactly `expected`; returns what it holds then ("(missing)" when it
// does not exist).
std::string waitForBytes(const std::string& path, const std::string& expected, double seconds = 10);

// A program in a detached 80x25 tmux session on a server of its own (a private -L socket, no user
// config), driven by send-keys and read by capture-pane. It needs no terminal outside: tmux runs
// under setsid with no stdin. The destructor ends the server and removes its socket; should the
// test process die first, a job of the server's own does both within a second.
class TmuxSession {
  public:
    // Runs `command` through sh in dir, with TERM=tmux-256color.
    TmuxSession(const std::filesystem::path& dir, const std::string& command);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names, separated by blanks: "F9", "M-x", "Tab S-Left Enter".
    void keys(const std::string& names);
    // Text as it stands.
    void text(const std::string& literal);
    // A left click at a screen cell (0-based), as the SGR reports a terminal sends once the
    // program has asked for mouse reports.
    void click(int x, int y);

    // The screen as text lines, and one of them (0-based; empty past the end).
    std::string screen();
    std::string row(int y);
    // A tmux format of the pane, e.g. "#{alternate_on}", without the line end.
    std::string format(const std::string& fmt);

    // Polls the screen until it shows every needle, or none of them; false after the timeout.
    bool waitFor(const std::vector<std::string>& needles, double seconds = 10);
    bool waitForGone(const std::vector<std::string>& needles, double seconds = 10);

  private:
    std::string tmux() const;
    void run(const std::string& args);
    std::string output(const std::string& args);

    std::string socket_;
    std::string socketPath_;
};

}  // namespace wren_e2e
