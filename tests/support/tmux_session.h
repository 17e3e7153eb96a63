#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace wren_test {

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

// runNotingStatus of a script written to `script`: the shell lines of `environment` (exports, a
// ulimit), then `exec` of `programLine` (a program, and redirections if any).
std::string scriptNotingStatus(const std::string& script, const std::string& environment,
                               const std::string& programLine, const std::string& statusFile,
                               const std::string& after = "");

// The environment line of a script that runs a program with the fault tests' shim preloaded (at
// `shim`) acting below `root`; `faults` are the shim's own settings ("WREN_FAULT_CALL=rename
// WREN_FAULT_AT=1 ..."). The address sanitizer is told the preload is meant.
std::string shimEnvironment(const std::string& shim, const std::filesystem::path& root,
                            const std::string& faults);

// The exit status that runNotingStatus writes, once the line is complete; "" after the timeout.
std::string waitForStatus(const std::string& path, double seconds = 10);

// Waits until the file holds exactly `expected`; returns what it holds then ("(missing)" when it
// does not exist).
std::string waitForBytes(const std::string& path, const std::string& expected, double seconds = 10);

// What a session starts with: its folder, size, TERM and extra environment (NAME=value).
struct SessionSetup {
    std::filesystem::path dir;
    int width = 80;
    int height = 25;
    std::string term = "tmux-256color";
    std::vector<std::string> env;
};

// A program in a detached tmux session on a server of its own (a private -L socket, no user
// config), driven by send-keys and read by capture-pane. It needs no terminal outside: tmux runs
// under setsid with no stdin. The destructor ends the server and removes its socket; should the
// test process die first, a job of the server's own does both within a second.
class TmuxSession {
  public:
    // Runs `command` through sh in the setup's folder, size and environment.
    TmuxSession(const SessionSetup& setup, const std::string& command);
    // 80x25, TERM=tmux-256color.
    TmuxSession(const std::filesystem::path& dir, const std::string& command)
        : TmuxSession(setupIn(dir), command) {}
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names, separated by blanks: "F9", "M-x", "Tab S-Left Enter". False when tmux did
    // not take them (a test that waits on their effect can say so at once).
    bool keys(const std::string& names);
    // Another session, 80x25 unless the setup says otherwise, on the server of `server` (which
    // must outlive it), so that one command of that server can reach both (keysTogether).
    TmuxSession(const TmuxSession& server, const SessionSetup& setup, const std::string& command);
    // The keys to this session and to `other` (a session on the same server) by one command of
    // the server, so that both programs get them at the same moment.
    void keysTogether(TmuxSession& other, const std::string& names);
    // Text as it stands.
    void text(const std::string& literal);
    // A left click at a screen cell (0-based), as the SGR reports a terminal sends once the
    // program has asked for mouse reports.
    void click(int x, int y);

    // Whether the server and its session started.
    bool started() const { return started_; }

    // The screen as text lines, and one of them (0-based; empty past the end); with attributes,
    // as the escape sequences tmux keeps.
    std::string screen();
    std::string capture(bool attributes = false);
    std::string row(int y);
    // A new size of the window, as a terminal that is resized.
    bool resize(int width, int height);
    // A tmux format of the pane, e.g. "#{alternate_on}", without the line end.
    std::string format(const std::string& fmt);
    // The process the pane's shell runs (the program of a runNotingStatus command); -1 when it
    // runs none.
    pid_t programPid();

    // Polls the screen until it shows every needle, or none of them; false after the timeout.
    bool waitFor(const std::vector<std::string>& needles, double seconds = 10);
    bool waitForGone(const std::vector<std::string>& needles, double seconds = 10);

    // 80x25 in dir, TERM=tmux-256color.
    static SessionSetup setupIn(const std::filesystem::path& dir) {
        SessionSetup setup;
        setup.dir = dir;
        return setup;
    }

  private:
    void startSession(const SessionSetup& setup, const std::string& command);
    std::string keysCommand(const std::string& names) const;
    static std::string keyArgs(const std::string& names);
    std::string tmux() const;
    bool run(const std::string& args);
    std::string output(const std::string& args);

    std::string socket_;
    std::string session_ = "S";
    bool ownsServer_ = true;
    std::string socketPath_;
    bool started_ = false;
};

}  // namespace wren_test
