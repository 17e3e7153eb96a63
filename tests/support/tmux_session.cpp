/*
 * Drives terminal programs by composing shell command lines for tmux and running them with
 * system(), or with popen() where the output is wanted. The free functions build pane commands
 * that leave an exit status in a file, and wait for such files. A session starts its pane first,
 * then sends keys and polls captures of the screen, since the program reacts in its own time. Text
 * passes through two shells, the one that runs tmux and the one in the pane, hence the nested
 * quoting.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/temp_dir.h"

namespace wren_test {

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    // A quote can't be escaped inside single quotes, so it closes them, adds \' and opens them
    // again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string runNotingStatus(const std::string& program, const std::string& statusFile,
                            const std::string& after) {
    // The separator is ; and not &&, so a failing program still gets its status written; echo must
    // come directly after it, before $? changes.
    std::string command = shellQuote(program) + "; echo $? > " + shellQuote(statusFile) + "; ";
    if (!after.empty()) command += after + "; ";
    // Long enough for any test; the pane then ends, and with it the server.
    return command + "exec sleep 60";
}

std::string scriptNotingStatus(const std::string& script, const std::string& environment,
                               const std::string& programLine, const std::string& statusFile,
                               const std::string& after) {
    // environment must be empty or end with a line end, as exec follows it directly. Through exec
    // the program takes over the script's process, so its exit status and pid are those the pane's
    // shell sees.
    writeBytes(script, environment + "exec " + programLine + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return runNotingStatus(script, statusFile, after);
}

std::string shimEnvironment(const std::string& shim, const std::filesystem::path& root,
                            const std::string& faults) {
    std::string asan = "verify_asan_link_order=0";
    // Options already set are kept in front: a=1 becomes a=1:verify_asan_link_order=0.
    if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = old + (":" + asan);
    return "export LD_PRELOAD=" + shim + " ASAN_OPTIONS=" + asan +
           " WREN_FAULT_ROOT=" + root.string() + " " + faults + "\n";
}

std::string waitForStatus(const std::string& path, double seconds) {
    std::string status;
    poll(seconds, [&] {
        status = wren_test::readBytes(path).value_or("");
        // The shell creates the file empty before echo fills it, so only the line end shows that
        // the status is complete. It stays in the result: success gives "0\n".
        return !status.empty() && status.back() == '\n';
    });
    return status;
}

std::string waitForBytes(const std::string& path, const std::string& expected, double seconds) {
    std::string actual;
    poll(seconds, [&] {
        actual = wren_test::readBytes(path).value_or("(missing)");
        return actual == expected;
    });
    return actual;
}

namespace {

// Numbers both sockets and added sessions, so names don't repeat within a process; the pid in the
// socket name keeps test processes running side by side apart.
int sessionsMade = 0;

}  // namespace

TmuxSession::TmuxSession(const SessionSetup& setup, const std::string& command)
    : socket_("wren-e2e-" + std::to_string(getpid()) + "-" + std::to_string(sessionsMade++)) {
    // The session must exist before tmux can be asked for its socket path below.
    startSession(setup, command);
    // tmux leaves its socket file behind when the server ends.
    socketPath_ = format("#{socket_path}");
    // A test process that crashes or is killed never runs the destructor: the server watches it.
    std::string watch = "while kill -0 " + std::to_string(getpid()) +
                        " 2>/dev/null; do sleep 1; done; " + tmux() + "kill-server";
    if (!socketPath_.empty()) watch += "; rm -f " + shellQuote(socketPath_);
    // With -b the job runs in the background; without it this call would wait for a loop that
    // lasts as long as the test process.
    run("run-shell -b " + shellQuote(watch));
}

TmuxSession::TmuxSession(const TmuxSession& server, const SessionSetup& setup,
                         const std::string& command)
    : socket_(server.socket_), session_("S" + std::to_string(sessionsMade++)), ownsServer_(false) {
    // Sharing socket_ makes new-session reach the running server, and the session name made above
    // keeps the two apart there.
    startSession(setup, command);
}

void TmuxSession::startSession(const SessionSetup& setup, const std::string& command) {
    // tmux gives a pane the client's PATH whatever -e says, so the pane's shell sets the
    // environment.
    std::string shell = "export " + shellQuote("TERM=" + setup.term);
    for (const std::string& e : setup.env) shell += " " + shellQuote(e);
    // command goes in unquoted because it is shell code for the pane; the finished line is then
    // quoted as a whole for the outer shell.
    shell += "; " + command;
    started_ = run("new-session -d -s " + session_ + " -x " + std::to_string(setup.width) + " -y " +
                   std::to_string(setup.height) + " -c " + shellQuote(setup.dir.string()) + " " +
                   shellQuote(shell));
}

void TmuxSession::keysTogether(TmuxSession& other, const std::string& names) {
    // One command of the server: it writes the keys to both panes back to back.
    run("send-keys -t " + session_ + keyArgs(names) + " \\; send-keys -t " + other.session_ +
        keyArgs(names));
}

TmuxSession::~TmuxSession() {
    // A session added to another's server ends only itself, as the owner still needs the server.
    if (!ownsServer_) {
        run("kill-session -t " + session_);
        return;
    }
    run("kill-server");
    std::error_code ignored;
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);
}

bool TmuxSession::keys(const std::string& names) {
    return std::system(keysCommand(names).c_str()) == 0;
}

std::string TmuxSession::keysCommand(const std::string& names) const {
    return tmux() + "send-keys -t " + session_ + keyArgs(names) + " </dev/null >/dev/null 2>&1";
}

std::string TmuxSession::keyArgs(const std::string& names) {
    std::istringstream words(names);
    std::string args;
    // Each name becomes its own quoted argument with a blank in front, so callers append the
    // result directly: "Tab Enter" gives " 'Tab' 'Enter'".
    for (std::string name; words >> name;) args += " " + shellQuote(name);
    return args;
}

void TmuxSession::text(const std::string& literal) {
    // With -l tmux looks up no key names: "Enter" is typed as five letters.
    run("send-keys -t " + session_ + " -l " + shellQuote(literal));
}

void TmuxSession::click(int x, int y) {
    // SGR reports count cells from 1, so click(0, 0) sends 1;1, first with M for the press, then
    // with m for the release.
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    text("\x1b[<0;" + at + "M");
    text("\x1b[<0;" + at + "m");
}

std::string TmuxSession::screen() {
    return capture(false);
}

std::string TmuxSession::capture(bool attributes) {
    return output(std::string("capture-pane -p ") + (attributes ? "-e " : "") + "-t " + session_);
}

bool TmuxSession::resize(int width, int height) {
    return run("resize-window -t " + session_ + " -x " + std::to_string(width) + " -y " +
               std::to_string(height));
}

std::string TmuxSession::row(int y) {
    std::istringstream lines(screen());
    std::string line;
    for (int i = 0; i <= y; ++i) {
        // Row 2 takes three successful reads; running out of lines earlier gives the empty string.
        if (!std::getline(lines, line)) return {};
    }
    return line;
}

std::string TmuxSession::format(const std::string& fmt) {
    std::string out = output("display-message -p -t " + session_ + " " + shellQuote(fmt));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

pid_t TmuxSession::programPid() {
    // Linux lists a process's children under /proc. The pane's own pid is the shell's, so the
    // program is the first child.
    const std::string shell = format("#{pane_pid}");
    std::istringstream children(
        readBytes("/proc/" + shell + "/task/" + shell + "/children").value_or(""));
    // With an empty list the extraction stops before it parses anything, which leaves the -1 in
    // place.
    pid_t child = -1;
    children >> child;
    return child;
}

bool TmuxSession::waitFor(const std::vector<std::string>& needles, double seconds) {
    return poll(seconds, [&] {
        // One capture serves all needles, so they must be on the screen at the same moment.
        const std::string s = screen();
        for (const auto& n : needles) {
            if (s.find(n) == std::string::npos) return false;
        }
        return true;
    });
}

bool TmuxSession::waitForGone(const std::vector<std::string>& needles, double seconds) {
    return poll(seconds, [&] {
        const std::string s = screen();
        for (const auto& n : needles) {
            // One needle still showing is enough to keep waiting, so this is not the opposite of
            // waitFor.
            if (s.find(n) != std::string::npos) return false;
        }
        return true;
    });
}

std::string TmuxSession::tmux() const {
    // setsid and no stdin: tmux must not pick up a terminal of the test run.
    return "setsid tmux -L " + socket_ + " -f /dev/null ";
}

bool TmuxSession::run(const std::string& args) {
    // A command that fails shows up as a screen that never becomes what the test waits for.
    return std::system((tmux() + args + " </dev/null >/dev/null 2>&1").c_str()) == 0;
}

std::string TmuxSession::output(const std::string& args) {
    std::string out;
    if (FILE* p = popen((tmux() + args + " </dev/null 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        // Reads until the pipe closes, so output longer than the buffer arrives whole; if popen
        // fails, the result is empty.
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace wren_test
