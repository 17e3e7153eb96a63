/*
 * Starts programs as child processes with fork and execvp and gathers what they print. A run to
 * the end polls stdout and stderr together under one deadline and then reaps the child, while a
 * program left running hands out its stdout line by line from a buffer. Both ways first point the
 * command at files the target user can reach, then open the pipes, fork, and let the child wire up
 * its streams. The parent's pipe ends are close-on-exec, and it closes its copies of the child's
 * ends after the fork, because the end of output shows only when no writer is left.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace wren_test {
namespace {

using Clock = std::chrono::steady_clock;

// The split is at the first '=', so "ASAN_OPTIONS=a=0" sets ASAN_OPTIONS to "a=0". An entry with
// neither a leading '-' nor a '=' is ignored.
void putEnv(const std::string& entry) {
    if (!entry.empty() && entry[0] == '-') {
        unsetenv(entry.c_str() + 1);
        return;
    }
    const auto eq = entry.find('=');
    if (eq == std::string::npos) return;
    setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
}

// In the child: stdin, stdout and stderr in place, the environment set, then exec.
[[noreturn]] void execChild(const std::vector<std::string>& argv, const RunOptions& options,
                            int inFd, int outFd, int errFd) {
    // Failures here leave through _exit, with 126 for the folder and 127 for the exec, which the
    // parent sees as an ordinary exit status. A plain exit would run the destructors of statics
    // inherited from the test process, among them the one that deletes the shared copies.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    // dup2 leaves close-on-exec off on the new descriptor, so 0, 1 and 2 survive the exec while
    // the pipe ends they came from close.
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // Set before execvp, which searches the PATH of the environment as it is then. The prefix
    // command gets these entries too.
    for (const std::string& e : options.env) putEnv(e);
    std::vector<std::string> all = options.prefix;
    all.insert(all.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& a : all) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// A pipe for the child's input: small inputs fit in the pipe buffer, so no writer thread is needed.
int inputFd(const std::string& input) {
    if (input.empty()) return open("/dev/null", O_RDONLY | O_CLOEXEC);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (write(fds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("input too large for the pipe");
    // With the write end closed here, the child reads the input and then its end; the bytes
    // already wait in the pipe.
    close(fds[1]);
    return fds[0];
}

// Whether every user may run or load the file: it may be read and run by others, and each
// folder above it lets them through.
bool othersCanReach(const std::filesystem::path& file) {
    struct stat st;
    if (stat(file.c_str(), &st) != 0 || (st.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
        return false;
    // An absolute path ends at the root, which is checked as well. A relative one runs out into an
    // empty name, whose stat fails, so it counts as out of reach and is copied.
    for (std::filesystem::path dir = file.parent_path();; dir = dir.parent_path()) {
        if (stat(dir.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
        if (dir == dir.root_path() || dir.empty()) return true;
    }
}

// Copies of build files that another user must run, in a folder of this test process that every
// user may enter; removed when the process ends.
class SharedCopies {
  public:
    ~SharedCopies() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    std::string of(const std::string& path) {
        if (const auto found = copies_.find(path); found != copies_.end()) return found->second;
        if (folder_.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "wren-shared.XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
            folder_ = pattern;
            // mkdtemp makes the folder with mode 0700, which would keep the other user out.
            std::filesystem::permissions(folder_, std::filesystem::perms(0755));
        }
        // A folder for each copy, so that two files of one name stay apart.
        const std::filesystem::path dir = folder_ / std::to_string(copies_.size());
        std::filesystem::create_directory(dir);
        std::filesystem::permissions(dir, std::filesystem::perms(0755));
        const std::filesystem::path copy = dir / std::filesystem::path(path).filename();
        std::filesystem::copy_file(path, copy);
        std::filesystem::permissions(copy, std::filesystem::perms(0755));
        return copies_[path] = copy.string();
    }

  private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> copies_;
};

std::string reachable(const std::string& path) {
    static SharedCopies copies;
    // A name without a slash is looked up by the system at the start, not opened as a path here,
    // so it stays as it is.
    if (path.find('/') == std::string::npos || othersCanReach(path)) return path;
    return copies.of(path);
}

// A run as another user (setpriv --reuid=...) starts the program, and loads a preloaded library,
// from where that user may reach them: a clone in a private folder (mode 0700, as mktemp -d makes
// it) holds a build that no other user may enter.
void reachableForOtherUser(std::vector<std::string>& argv, RunOptions& options) {
    bool otherUser = false;
    for (const std::string& a : options.prefix) otherUser = otherUser || a.rfind("--reuid=", 0) == 0;
    if (!otherUser || argv.empty()) return;
    argv[0] = reachable(argv[0]);
    const std::string preload = "LD_PRELOAD=";
    // The preload entry may stand among the environment entries or as an argument of the prefix
    // command, so both lists are searched.
    for (auto* entries : {&options.env, &options.prefix}) {
        for (std::string& e : *entries) {
            if (e.rfind(preload, 0) == 0) e = preload + reachable(e.substr(preload.size()));
        }
    }
}

}  // namespace

// A timeout is tested first because such a run leaves signaled false and status 0, and would
// otherwise read as a normal exit.
std::string RunResult::describe() const {
    std::string s;
    if (timedOut)
        s = "timed out";
    else if (signaled)
        s = "killed by signal " + std::to_string(signal);
    else
        s = "exit status " + std::to_string(status);
    return s + "\n--- stdout:\n" + out + "--- stderr:\n" + err;
}

RunResult runProgram(const std::vector<std::string>& programArgv, const RunOptions& programOptions) {
    std::vector<std::string> argv = programArgv;
    RunOptions options = programOptions;
    reachableForOtherUser(argv, options);
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const int inFd = inputFd(options.input);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) execChild(argv, options, inFd, outPipe[1], errPipe[1]);
    close(inFd);
    close(outPipe[1]);
    close(errPipe[1]);

    RunResult result;
    const auto deadline = Clock::now() + options.timeout;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int openPipes = 2;
    // Ends when both pipes are at their end, not when the program exits: a process it left behind
    // that still holds one keeps the loop going until the deadline. Reading both together keeps a
    // child from blocking on a full stderr while stdout is awaited.
    while (openPipes > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        int n = poll(fds, 2, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        for (int i = 0; i < 2; ++i) {
            // poll skips a negative descriptor, which marks a finished pipe. A hangup may arrive
            // with bytes still unread, so the pipe is closed on a read that returns nothing, not
            // on the hangup itself.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
            }
        }
    }
    for (pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);

    // The pipes may close before the program ends: keep the deadline while waiting.
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        // After the kill the loop goes on until waitpid returns the child, so a timed-out run
        // leaves no zombie.
        if (!result.timedOut && Clock::now() >= deadline) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
        }
        usleep(1000);
    }
    if (!result.timedOut) {
        if (WIFSIGNALED(status)) {
            result.signaled = true;
            result.signal = WTERMSIG(status);
        } else {
            result.status = WEXITSTATUS(status);
        }
    }
    return result;
}

RunningProgram::RunningProgram(const std::vector<std::string>& programArgv,
                               const RunOptions& programOptions) {
    std::vector<std::string> argv = programArgv;
    RunOptions options = programOptions;
    reachableForOtherUser(argv, options);
    int outPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int inFd = inputFd(options.input);
    // Stderr is discarded, since nothing here would drain a pipe for it and a full one would stall
    // the program.
    const int errFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) execChild(argv, options, inFd, outPipe[1], errFd);
    close(inFd);
    close(errFd);
    close(outPipe[1]);
    outFd_ = outPipe[0];
}

RunningProgram::~RunningProgram() {
    if (!reaped_) {
        kill(SIGKILL);
        wait();
    }
    if (outFd_ >= 0) close(outFd_);
}

// One read may bring several lines: after "a\nb\nc" this call gives "a", the next gives "b"
// without reading, and "c" stays in pending_ until its newline comes. Text without a newline at
// the end of the output is not returned. The timeout covers all reads of the call together.
bool RunningProgram::readLine(std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{outFd_, POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        char buf[512];
        ssize_t got = read(outFd_, buf, sizeof buf);
        if (got <= 0) return false;
        pending_.append(buf, static_cast<std::size_t>(got));
    }
}

void RunningProgram::kill(int signal) {
    // Once reaped, the process id may belong to another process, so no signal is sent.
    if (!reaped_ && pid_ > 0) ::kill(pid_, signal);
}

// Returns the raw waitpid status, to be taken apart with WIFEXITED and its kin; later calls return
// the stored value. It blocks without a deadline.
int RunningProgram::wait() {
    if (reaped_) return waitStatus_;
    while (waitpid(pid_, &waitStatus_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return waitStatus_;
}

std::vector<std::string> preloadEnv(const std::string& library) {
    // A sanitizer runtime wants to come first among the libraries; the shim only passes calls on.
    std::string asan = "verify_asan_link_order=0";
    // The entry replaces the variable in the child, so options already set are carried over:
    // "detect_leaks=0" becomes "detect_leaks=0:verify_asan_link_order=0".
    if (const char* old = getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
    return {"LD_PRELOAD=" + library, "ASAN_OPTIONS=" + asan};
}

}  // namespace wren_test
