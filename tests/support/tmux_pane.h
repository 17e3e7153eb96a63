#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace wren_e2e {

// What a pane starts with: its folder, size, TERM and extra environment (NAME=value).
struct PaneSetup {
    std::filesystem::path dir;
    int width = 80;
    int height = 24;
    std::string term = "tmux-256color";
    std::vector<std::string> env;
};

// One program in a detached tmux session on a private server (its own -L socket, no user
// config), driven by send-keys and read by capture-pane. Needs no terminal outside.
class TmuxPane {
  public:
    TmuxPane(const PaneSetup& setup, const std::string& command)
        : socket_("wren-docs-" + std::to_string(getpid()) + "-" + std::to_string(next_++)) {
        // tmux gives a pane its own TERM and the client's PATH whatever -e says, so the
        // environment is set by the pane's shell instead.
        std::string shell = "export " + quote("TERM=" + setup.term);
        for (const std::string& e : setup.env) shell += " " + quote(e);
        shell += "; " + command;
        started_ = run("new-session -d -s S -x " + std::to_string(setup.width) + " -y " +
                       std::to_string(setup.height) + " -c " + quote(setup.dir.string()) + " " +
                       quote(shell));
    }
    ~TmuxPane() {
        run("kill-server");
        // tmux leaves the socket file of a server that was killed.
        const char* tmp = std::getenv("TMUX_TMPDIR");
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                                    ("tmux-" + std::to_string(getuid())) / socket_,
                                ignored);
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool started() const { return started_; }

    // tmux key names ("F9", "M-x", "Enter", "BTab"), or text as it stands with literal.
    void keys(const std::string& names) { run("send-keys -t S " + names); }
    void text(const std::string& literal) { run("send-keys -t S -l " + quote(literal)); }

    // The screen as text lines; with attributes, as the escape sequences tmux keeps.
    std::string capture(bool attributes = false) {
        return output(std::string("capture-pane -p ") + (attributes ? "-e " : "") + "-t S");
    }
    bool resize(int width, int height) {
        return run("resize-window -t S -x " + std::to_string(width) + " -y " +
                   std::to_string(height));
    }

    // Polls the screen until it holds every needle; false after the timeout.
    bool waitFor(const std::vector<std::string>& needles, double seconds = 10) {
        return poll(seconds, [&] {
            const std::string screen = capture();
            for (const auto& n : needles) {
                if (screen.find(n) == std::string::npos) return false;
            }
            return true;
        });
    }
    bool waitForGone(const std::string& needle, double seconds = 10) {
        return poll(seconds, [&] { return capture().find(needle) == std::string::npos; });
    }

    template <typename Condition>
    static bool poll(double seconds, Condition done) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        for (;;) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

  private:
    // setsid and no stdin: tmux must not pick up a terminal of the test run.
    std::string base() const { return "setsid tmux -L " + socket_ + " -f /dev/null "; }
    bool run(const std::string& args) {
        const std::string cmd = base() + args + " </dev/null >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    std::string output(const std::string& args) {
        const std::string cmd = base() + args + " </dev/null 2>/dev/null";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            std::size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }

    std::string socket_;
    bool started_ = false;
    static inline int next_ = 0;
};

}  // namespace wren_e2e
