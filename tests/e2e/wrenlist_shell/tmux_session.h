#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// A program in a detached tmux session of its own server (a private -L socket and no user
// config), driven by send-keys and read by capture-pane. Works with no terminal outside.
class TmuxSession {
  public:
    // Runs `command` through sh in dir, at 80x25.
    TmuxSession(const std::filesystem::path& dir, const std::string& command)
        : socket_("wren-e2e-" + std::to_string(getpid()) + "-" + std::to_string(next_++)) {
        run("new-session -d -s S -x 80 -y 25 -c " + quote(dir.string()) +
            " -e TERM=tmux-256color " + quote(command));
    }
    ~TmuxSession() { run("kill-server"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names ("F9", "M-x", "Enter") or, with literal, text as it stands.
    void sendKeys(const std::string& keys, bool literal = false) {
        run("send-keys -t S " + std::string(literal ? "-l " : "") + quote(keys));
    }

    std::string capture() { return output("capture-pane -p -t S"); }
    // A tmux format of the pane, e.g. "#{alternate_on}".
    std::string format(const std::string& fmt) {
        std::string out = output("display-message -p -t S " + quote(fmt));
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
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
        for (char c : s) {
            if (c == '\'')
                q += "'\\''";
            else
                q += c;
        }
        return q + "'";
    }

  private:
    std::string base() const {
        // setsid and no stdin: tmux must not pick up a terminal of the test run.
        return "setsid tmux -L " + socket_ + " -f /dev/null ";
    }
    void run(const std::string& args) {
        const std::string cmd = base() + args + " </dev/null >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) failures_++;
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
    int failures_ = 0;
    static inline int next_ = 0;
};
