#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace wren_test {

// How a program run ended, with everything it wrote.
struct RunResult {
    bool timedOut = false;
    bool signaled = false;
    int signal = 0;
    int status = 0;  // the exit status when it exited
    std::string out;
    std::string err;

    bool exited() const { return !timedOut && !signaled; }
    std::string describe() const;  // for failure messages
};

struct RunOptions {
    std::string cwd;
    // "NAME=value": added to (or replacing in) this environment; "-NAME": removed from it.
    std::vector<std::string> env;
    std::string input;             // stdin; /dev/null when empty
    std::chrono::milliseconds timeout{20000};
    std::vector<std::string> prefix;  // e.g. a setpriv command the program runs under
};

// Runs argv to its end, or kills it after the timeout (a hang fails instead of blocking).
// Run as another user (a setpriv --reuid= in the prefix), the program and a preloaded library
// start from copies in a folder every user may enter when the build lies where others may not.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options);

// A program left running, with its stdout on a pipe; killed and reaped when destroyed.
class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& argv, const RunOptions& options);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Waits for a line on stdout; false at the end of the output or after the timeout.
    bool readLine(std::string& line, std::chrono::milliseconds timeout);
    void kill(int signal);
    // Reaps the program; its wait status.
    int wait();

  private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    std::string pending_;
    bool reaped_ = false;
    int waitStatus_ = 0;
};

// Environment entries that let a preloaded library into a sanitizer build.
std::vector<std::string> preloadEnv(const std::string& library);

}  // namespace wren_test
