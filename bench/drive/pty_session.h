#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace bench {

using Clock = std::chrono::steady_clock;

// A program on a pseudo-terminal of 80x25, driven by keys as a user at a terminal would drive it,
// with what it sends read as it comes and timed. Any wait that runs out stops the benchmark with a
// message: a figure from a session that did not do its work would be worthless.
class PtySession {
  public:
    // Starts `program` in `dir`, with TERM=xterm-256color, and watches `dir` for files renamed
    // into it (the last step of a save).
    PtySession(const std::string& dir, const std::string& program);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    Clock::time_point started() const { return started_; }

    void send(std::string_view keys);
    // Reads until `text` has come (counted from the last call of forget()).
    void waitFor(std::string_view text);
    // Reads until a file named `name` was renamed into the folder (a save put it in place).
    void waitForReplaced(const std::string& name);
    // Reads until the program has sent nothing for quietMs; returns when its last byte came.
    Clock::time_point waitQuiet(int quietMs = kQuietMs);
    // The same, once something came after `since` (a save may keep the screen still for long).
    Clock::time_point waitQuietAfter(Clock::time_point since, int quietMs = kQuietMs);
    // Drops what was read so far, so that the next waitFor looks only at what comes after.
    void forget() { out_.clear(); }

    // Alt+X, then waits for the program to end; its peak resident set in KiB.
    long endWithAltX();

    // What the running program holds resident in anonymous blocks of at least 2 MiB, in KiB:
    // wrenlist's image of the database and the chunks of its list, without the code, the
    // libraries, the heap and the screen.
    long largeBlocksKib() const;

    static constexpr int kQuietMs = 100;

  private:
    // One read of what is there (or a wait of at most waitMs); false on a timeout.
    bool readSome(int waitMs);

    std::string dir_;
    int master_ = -1;
    int watch_ = -1;  // inotify on dir_
    pid_t pid_ = -1;
    std::string out_;
    std::string renamed_;  // names renamed into dir_ since the last waitForReplaced
    Clock::time_point started_;
    Clock::time_point lastByte_;
};

[[noreturn]] void fail(const std::string& what);
double msBetween(Clock::time_point from, Clock::time_point to);

}  // namespace bench
