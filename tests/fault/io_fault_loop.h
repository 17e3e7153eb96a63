#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

// What the I/O-error loops share: the calls and errors injected, the shim's environment for one
// run, what a run met (from the shim's log) and what it must then have reported.

namespace wren_test {

inline const char* const kKinds[] = {"open",   "read",    "write",   "fsync", "close",  "rename",
                                     "unlink", "stat",    "lstat",   "fstat", "access", "readlink",
                                     "fchmod", "opendir", "readdir", "mmap",  "madvise"};

struct Errno {
    int value;
    const char* name;
};
inline const Errno kErrnos[] = {{ENOSPC, "ENOSPC"}, {EIO, "EIO"}, {EACCES, "EACCES"}};
// The long form adds the other errors a full, limited or locked file system gives.
inline const Errno kMoreErrnos[] = {
    {EDQUOT, "EDQUOT"}, {EFBIG, "EFBIG"}, {EROFS, "EROFS"}, {EPERM, "EPERM"}};

inline std::vector<Errno> errnosToInject() {
    std::vector<Errno> list(std::begin(kErrnos), std::end(kErrnos));
    if (longTests()) list.insert(list.end(), std::begin(kMoreErrnos), std::end(kMoreErrnos));
    return list;
}

// The environment of one run: the shim preloaded, failing call n of `kind` below root (from then
// on when persist), logging what it injected.
inline std::vector<std::string> faultEnv(const fs::path& root, const std::string& kind, int n,
                                         const Errno& err, bool persist, const fs::path& log) {
    std::vector<std::string> env = preloadEnv(kShim);
    env.push_back("WREN_FAULT_ROOT=" + root.string());
    env.push_back("WREN_FAULT_CALL=" + kind);
    env.push_back("WREN_FAULT_AT=" + std::to_string(n));
    env.push_back("WREN_FAULT_ERRNO=" + std::to_string(err.value));
    env.push_back(std::string("WREN_FAULT_PERSIST=") + (persist ? "1" : "0"));
    env.push_back("WREN_FAULT_LOG=" + log.string());
    return env;
}

// The faults a run met, by the class of file each hit: r (read), w (written), d (its directory).
struct Injection {
    bool hit = false;
    std::string classes;

    bool has(char cls) const { return classes.find(cls) != std::string::npos; }
};

inline Injection readLog(const fs::path& log) {
    Injection inj;
    auto text = wren_test::readBytes(log.string());
    if (!text) return inj;
    std::istringstream lines(*text);
    std::string word, call;
    long n = 0;
    char cls = 0;
    while (lines >> word >> call >> n >> cls) {
        inj.hit = true;
        if (!inj.has(cls)) inj.classes += cls;
    }
    return inj;
}

// The result code of a fault: a denial is 5 wherever it happens; other errors are read or write
// errors by the file they hit.
inline std::vector<int> expectedCodes(const Errno& err, const Injection& inj) {
    if (err.value == EACCES || err.value == EPERM || err.value == EROFS) return {5};
    std::vector<int> codes;
    if (inj.has('r')) codes.push_back(100);
    if (inj.has('w') || inj.has('d')) codes.push_back(101);
    return codes;
}

// The codes of every "ERROR:<code>" report in the output.
inline std::vector<int> reportedCodes(const std::string& out) {
    static const std::string kError = "ERROR:";
    std::vector<int> codes;
    for (auto at = out.find(kError); at != std::string::npos; at = out.find(kError, at + 1))
        codes.push_back(std::atoi(out.c_str() + at + kError.size()));
    return codes;
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Failures of this call kind must never pass in silence: the data would not be where the program
// says it is.
inline bool mustBeReported(const std::string& kind, const Errno& err, const Injection& inj) {
    // fsync(2) gives EROFS or EINVAL for a file that cannot be synced, as some directories.
    if (kind == "fsync" && inj.classes == "d" && (err.value == EROFS || err.value == EINVAL))
        return false;
    if (kind == "write" || kind == "fsync" || kind == "rename") return true;
    // A folder one may write but not list cannot be opened to be synced (EACCES, EPERM); the
    // rename before has replaced the file, so the save did not fail.
    const bool folderDenied = err.value == EACCES || err.value == EPERM;
    if (kind == "open") return inj.has('w') || (inj.has('d') && !folderDenied);
    if (kind == "close") return inj.has('w');
    return false;
}

// More than one write buffer and several read buffers of e-mail info lines.
inline std::string loopEmailInfo() {
    std::string info;
    for (int i = 0; i < 600; ++i)
        info += "Line " + std::to_string(i) + " " + std::string(140, 'a' + i % 26) + "\r\n";
    return info;
}

// A database of 2,000 sigs: a save of it needs several write buffers.
inline std::string loopDatabase() {
    std::string db;
    for (int i = 0; i < 2000; ++i) {
        db += "Sig " + std::to_string(i) + ": " + std::string(90, 'A' + i % 26) + "\r\n";
        db += '\0';
    }
    return db;
}

// One faulty run: the program works in `work` (the only folder the shim fails calls in), in a
// fresh folder that also holds the shim's log.
struct FaultRun {
    const Errno& err;
    bool persist;
    int n;
    fs::path work;
    fs::path log;
};

// What a run met, and what was wrong with it (empty when it was right).
struct RunVerdict {
    bool hit = false;
    std::string failure;
};

struct LoopFigures {
    int runs = 0, injected = 0, survived = 0;
    std::vector<std::string> failures;
};

// Every fault of one kind: each errno, once and from then on, at call 1, 2, ... until a run meets
// no fault. runOne sets up fault.work, runs the program and checks it.
template <typename RunOne>
LoopFigures runFaultLoop(RunOne runOne) {
    LoopFigures fig;
    for (const Errno& err : errnosToInject()) {
        for (bool persist : {false, true}) {
            for (int n = 1; n <= 1000; ++n) {
                wren_test::TempDir temp;
                const fs::path dir = fs::canonical(temp.path());
                const FaultRun fault{err, persist, n, dir / "work", dir / "faults.log"};
                fs::create_directory(fault.work);
                const RunVerdict v = runOne(fault);
                ++fig.runs;
                if (v.hit) ++fig.injected;
                if (v.hit && v.failure.empty()) ++fig.survived;
                if (!v.failure.empty())
                    fig.failures.push_back(std::string(err.name) + (persist ? " from" : " at") +
                                           " call " + std::to_string(n) + ": " + v.failure);
                if (!v.hit) break;
            }
        }
    }
    return fig;
}

// The loop's figures for the reliability note, and a failure naming the first failed run.
inline void reportLoop(const std::string& figure, const LoopFigures& fig) {
    recordFigure(figure + " runs=" + std::to_string(fig.runs) + " injected=" +
                 std::to_string(fig.injected) + " survived=" + std::to_string(fig.survived));
    EXPECT_TRUE(fig.failures.empty()) << fig.failures.size() << " failed runs; the first:\n"
                                      << (fig.failures.empty() ? "" : fig.failures.front());
}

}  // namespace wren_test
