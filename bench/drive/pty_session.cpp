/*
 * Runs a program on a pseudo-terminal and times what it sends back. The wait methods loop on
 * readSome, which gathers output in out_, rename events in renamed_ and the time of the latest
 * byte in lastByte_, until their condition holds. A timing therefore ends at the last byte
 * received, not at the end of the silence that proved the screen still. endWithAltX comes last, as
 * it reaps the child.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

constexpr int kTimeoutMs = 30000;  // a program that shows nothing for this long has failed

}  // namespace

void fail(const std::string& what) {
    std::fprintf(stderr, "wren_bench_wrenlist: %s\n", what.c_str());
    std::exit(1);
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

PtySession::PtySession(const std::string& dir, const std::string& program) : dir_(dir) {
    // The watch stands before the program starts, so no rename it makes can be missed.
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 || inotify_add_watch(watch_, dir.c_str(), IN_MOVED_TO) < 0)
        fail("cannot watch " + dir);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) fail("forkpty failed");
    if (pid_ == 0) {
        // A failed chdir or exec leaves by _exit, so the child doesn't flush stdio buffers copied
        // from the parent.
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    lastByte_ = started_;
}

PtySession::~PtySession() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (watch_ >= 0) close(watch_);
}

// True can also mean an interrupted poll or only a rename, so callers must test their condition
// again. A rename restarts a quiet wait but leaves lastByte_ alone.
bool PtySession::readSome(int waitMs) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {watch_, POLLIN, 0}};
    const int ready = poll(fds, 2, waitMs);
    if (ready < 0 && errno == EINTR) return true;
    if (ready < 0) fail("poll failed");
    if (ready == 0) return false;
    if (fds[1].revents & POLLIN) {
        alignas(inotify_event) char events[4096];
        const ssize_t n = read(watch_, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            // The slash, which no file name can hold, ends each name: a search for "SIGS.DB/"
            // doesn't match "SIGS.DB.tmp/".
            if (e->len > 0) renamed_ += std::string(e->name) + '/';
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return true;
        if (n <= 0) fail("the program ended or closed its terminal: " + out_.substr(0, 400));
        lastByte_ = Clock::now();
        out_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

void PtySession::send(std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t n = write(master_, keys.data(), keys.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write to the terminal");
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtySession::waitFor(std::string_view text) {
    while (out_.find(text) == std::string::npos)
        if (!readSome(kTimeoutMs)) fail("no \"" + std::string(text) + "\" on the screen");
}

void PtySession::waitForReplaced(const std::string& name) {
    while (renamed_.find(name + '/') == std::string::npos)
        if (!readSome(kTimeoutMs)) fail(name + " was not saved");
    // Every name gathered so far goes, so the next wait needs a new rename.
    renamed_.clear();
}

Clock::time_point PtySession::waitQuiet(int quietMs) {
    // Each read restarts the full wait: with quietMs 100 and bytes at 0, 60 and 150 ms, the loop
    // ends at about 250 and 150 is returned.
    while (readSome(quietMs)) {
    }
    return lastByte_;
}

Clock::time_point PtySession::waitQuietAfter(Clock::time_point since, int quietMs) {
    // Output from before the key doesn't count, so a slow answer isn't taken for a screen already
    // at rest.
    while (lastByte_ <= since)
        if (!readSome(kTimeoutMs)) fail("no output after the key");
    return waitQuiet(quietMs);
}

long PtySession::largeBlocksKib() const {
    std::ifstream smaps("/proc/" + std::to_string(pid_) + "/smaps");
    if (!smaps) fail("cannot read the program's memory map");
    long total = 0;
    bool counted = false;  // the mapping whose lines follow is anonymous and large
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (!first.empty() && first.back() != ':') {
            // A mapping's first line: begin-end perms offset dev inode [path].
            std::string perms, offset, device, inode, path;
            in >> perms >> offset >> device >> inode >> path;
            const std::size_t dash = first.find('-');
            const unsigned long begin = std::stoul(first.substr(0, dash), nullptr, 16);
            const unsigned long end = std::stoul(first.substr(dash + 1), nullptr, 16);
            // The address range decides the size, but the sum takes Rss, the resident part alone.
            // 00200000-00400000 is exactly 2 MiB and counts; [heap] and [stack] carry a path and
            // don't.
            counted = path.empty() && end - begin >= (2ul << 20);
        } else if (counted && first == "Rss:") {
            long kib = 0;
            in >> kib;
            total += kib;
        }
    }
    return total;
}

long PtySession::endWithAltX() {
    send("\x1bx");
    char buffer[65536];
    for (;;) {
        // Output is drained until the terminal closes, as a program blocked on a full terminal
        // could not end.
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, kTimeoutMs) <= 0) fail("the program did not end after Alt+X");
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0)
        if (errno != EINTR) fail("wait4 failed");
    // The child is reaped; with -1 the destructor won't signal a process that has since got the
    // same number.
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the program did not end normally");
    return usage.ru_maxrss;
}

}  // namespace bench
