#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// wrenlist in a detached tmux session on a private server (no user config, no terminal of the
// test run), 80x25. Keys go in with send-keys; mouse clicks as the SGR reports a terminal sends
// once the program has asked for them; the screen comes back from capture-pane.
class TmuxDriver {
  public:
    TmuxDriver(const std::filesystem::path& dir, const std::string& command)
        : socket_("wren-sigwin-" + std::to_string(getpid()) + "-" + std::to_string(next_++)) {
        tmux("new-session -d -s S -x 80 -y 25 -c " + quote(dir.string()) +
             " -e TERM=tmux-256color " + quote(command));
    }
    ~TmuxDriver() { tmux("kill-server"); }
    TmuxDriver(const TmuxDriver&) = delete;
    TmuxDriver& operator=(const TmuxDriver&) = delete;

    // tmux key names: "F8", "M-b", "Tab", "S-Left".
    void keys(const std::string& names) { tmux("send-keys -t S " + names); }
    void text(const std::string& literal) { tmux("send-keys -t S -l " + quote(literal)); }
    // A left click at a screen cell (0-based).
    void click(int x, int y) {
        const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
        text("\x1b[<0;" + at + "M");
        text("\x1b[<0;" + at + "m");
    }

    std::string screen() { return output("capture-pane -p -t S"); }
    std::string row(int y) {
        const std::string all = screen();
        std::size_t start = 0;
        for (int i = 0; i < y && start != std::string::npos; ++i) {
            start = all.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return {};
        return all.substr(start, all.find('\n', start) - start);
    }

    // Polls until the screen holds every needle (or, with gone, none of them).
    bool waitFor(const std::vector<std::string>& needles, bool gone = false, double seconds = 10) {
        return poll(seconds, [&] {
            const std::string s = screen();
            for (const auto& n : needles) {
                if ((s.find(n) == std::string::npos) != gone) return false;
            }
            return true;
        });
    }

    template <typename Condition>
    static bool poll(double seconds, Condition done) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return true;
    }

    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

  private:
    std::string base() const { return "setsid tmux -L " + socket_ + " -f /dev/null "; }
    void tmux(const std::string& args) {
        // A failed command shows up as a screen that never changes.
        const int status = std::system((base() + args + " </dev/null >/dev/null 2>&1").c_str());
        (void)status;
    }
    std::string output(const std::string& args) {
        std::string out;
        if (FILE* p = popen((base() + args + " </dev/null 2>/dev/null").c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            pclose(p);
        }
        return out;
    }

    std::string socket_;
    static inline int next_ = 0;
};
