// wren_bench_startup DIR WRENLIST WRENPICK [ROUNDS]: whole-process figures of the two programs on
// the database in DIR, in turns within one run:
//   - wrenpick from its start to its end (stdin from /dev/null, stdout discarded);
//   - wrenlist on a pseudo-terminal of 80x25 from its start to its first complete screen (the
//     status line's "Exit" has arrived and the output has paused), and on to its end after Alt+X;
//   - once, the bytes that wrenlist sends for one character typed into the sig window's memo.
// Prints the medians and the ratio of wrenlist's start-up to wrenpick's whole run.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kStatusLineMark = "Exit";  // the last text of the first screen
constexpr int kQuietMs = 150;      // the output counts as finished after this pause
constexpr int kTimeoutMs = 20000;  // a program that shows nothing for this long has failed

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "wren_bench_startup: %s\n", what.c_str());
    std::exit(1);
}

double msSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) fail("waitpid failed");
    return status;
}

double timeWrenpick(const std::string& dir, const std::string& wrenpick) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(null, 0);
        dup2(null, 1);
        execl(wrenpick.c_str(), wrenpick.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const int status = waitFor(pid);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("wrenpick did not end normally");
    return msSince(start, end);
}

// Reads what the program sends until `until` says stop or the output pauses for quietMs (when
// quietMs > 0). Returns false at the end of the output (the program closed the terminal).
bool readOutput(int master, std::string& out, int quietMs, bool (*until)(const std::string&)) {
    char buffer[65536];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const int ready = poll(&p, 1, quietMs > 0 ? quietMs : kTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            if (quietMs > 0) return true;
            fail("no output from wrenlist for " + std::to_string(kTimeoutMs) + " ms");
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // EIO: the terminal's other side was closed
        out.append(buffer, static_cast<std::size_t>(n));
        if (until && until(out)) return true;
    }
}

bool hasStatusLine(const std::string& out) {
    return out.find(kStatusLineMark) != std::string::npos;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write to the terminal");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

struct WrenlistRound {
    double firstScreenMs = 0;
    double wholeRunMs = 0;
    long keyBytes = -1;  // bytes sent for one typed character, when measured
};

WrenlistRound timeWrenlist(const std::string& dir, const std::string& wrenlist, bool measureKey) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int master = -1;
    const auto start = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) fail("forkpty failed");
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        execl(wrenlist.c_str(), wrenlist.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    WrenlistRound round;
    std::string out;
    if (!readOutput(master, out, 0, hasStatusLine)) fail("wrenlist ended before its first screen");
    // The rest of the first screen (the cursor's place, the mouse mode) follows at once.
    readOutput(master, out, 5, nullptr);
    round.firstScreenMs = msSince(start, Clock::now()) - 5;
    if (measureKey) {
        writeAll(master, "\x1b[17~");  // F6: the sig window in add mode
        std::string opened;
        readOutput(master, opened, kQuietMs, nullptr);
        std::string typed;
        writeAll(master, "w");
        readOutput(master, typed, kQuietMs, nullptr);
        round.keyBytes = static_cast<long>(typed.size());
        writeAll(master, "\x1b[D");  // nothing is saved: the window closes with the program
    }
    writeAll(master, "\x1bx");  // Alt+X
    std::string rest;
    while (readOutput(master, rest, 0, nullptr)) {
    }
    const int status = waitFor(pid);
    round.wholeRunMs = msSince(start, Clock::now());
    close(master);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("wrenlist did not end normally");
    return round;
}

std::string absolute(const char* path) {
    char* resolved = realpath(path, nullptr);
    if (!resolved) fail(std::string("cannot find ") + path);
    std::string result = resolved;
    std::free(resolved);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned rounds = 20;
    if (argc < 4 || argc > 5 ||
        (argc == 5 &&
         std::from_chars(argv[4], argv[4] + std::string_view(argv[4]).size(), rounds).ec !=
             std::errc())) {
        std::fprintf(stderr, "usage: %s DIR WRENLIST WRENPICK [ROUNDS]\n", argv[0]);
        return 2;
    }
    // The programs start in DIR, so their names must not be relative to here.
    const std::string dir = argv[1], wrenlist = absolute(argv[2]), wrenpick = absolute(argv[3]);
    // One round of each first, not counted: the page cache and the loader's caches are warm after.
    timeWrenpick(dir, wrenpick);
    const long keyBytes = timeWrenlist(dir, wrenlist, true).keyBytes;
    std::vector<double> pick, firstScreen, wholeRun;
    for (unsigned i = 0; i < rounds; ++i) {
        pick.push_back(timeWrenpick(dir, wrenpick));
        const WrenlistRound r = timeWrenlist(dir, wrenlist, false);
        firstScreen.push_back(r.firstScreenMs);
        wholeRun.push_back(r.wholeRunMs);
    }
    const double p = median(pick), f = median(firstScreen), w = median(wholeRun);
    std::printf("rounds %u\n", rounds);
    std::printf("wrenpick run %.2f ms\n", p);
    std::printf("wrenlist first screen %.2f ms\n", f);
    std::printf("wrenlist start to end after Alt+X %.2f ms\n", w);
    std::printf("ratio first screen / wrenpick %.2f\n", f / p);
    std::printf("bytes sent for one typed character %ld\n", keyBytes);
    return 0;
}
