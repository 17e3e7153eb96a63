// A crash cannot show a missing fsync (the page cache survives a kill), so the order of the calls
// of a save is read from an strace of it: the temporary file is written, fsync'ed and closed, then
// renamed over the target, then the target's directory is fsync'ed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

// Runs each saving program under strace and checks the order of its system calls. A SaveCase holds
// the command and the path names expected in the trace; parseTrace turns the log into a list of
// Calls. One pass over that list finds the temporary file's creation and descriptor, and a second
// pass, starting just after it, notes the index of each later step. The final comparisons use
// those indexes, where 0 means the step was never seen.
struct SaveCase {
    const char* name;
    std::vector<std::string> argv;
    std::string target;     // as the program names it
    std::string directory;  // what it must open to sync the directory
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

// The arguments stay raw text with their quotes, so a path can be matched whole; for an open call
// the result is the new descriptor, or negative on failure.
struct Call {
    std::string name;
    std::string args;
    long result;
};

// Lines like: openat(AT_FDCWD, "x", O_RDONLY) = 3
std::vector<Call> parseTrace(const std::string& log) {
    std::vector<Call> calls;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const auto open = line.find('(');
        // Searched from the end, because written data shown among the arguments may itself contain
        // " = ".
        const auto equals = line.rfind(" = ");
        if (open == std::string::npos || equals == std::string::npos) continue;
        // strace pads short calls: "fsync(3)          = 0"
        const auto close = line.rfind(')', equals);
        if (close == std::string::npos || close < open) continue;
        // atol stops at the first character that is not part of the number, so "-1 ENOENT (...)"
        // gives -1.
        calls.push_back({line.substr(0, open), line.substr(open + 1, close - open - 1),
                         std::atol(line.c_str() + equals + 3)});
    }
    return calls;
}

// For a call with one argument, such as close(3), find returns npos and substr keeps the whole
// text, "3".
std::string firstFd(const std::string& args) {
    return args.substr(0, args.find(','));
}

class DurableOrder : public ::testing::TestWithParam<SaveCase> {};

TEST_P(DurableOrder, WriteFsyncCloseRenameThenFsyncTheDirectory) {
    const SaveCase& c = GetParam();
    if (!haveCommand("strace")) GTEST_SKIP() << "strace is not installed";
    wren_test::TempDir temp;
    const fs::path dir = fs::canonical(temp.path());
    fs::create_directory(dir / "sub");
    writeBytes((dir / kConfigFileName).string(), "sub/SIGS.DB\r\nsub/ACTIVE.SIG\r\nEMAIL.INF\r\n");
    writeBytes((dir / "sub/SIGS.DB").string(), std::string(200000, 'x') + '\0');
    writeBytes((dir / "EMAIL.INF").string(), "A. Writer\r\n");

    const std::string log = (dir / "trace.log").string();
    // Without -f strace follows only the thread it starts, so the log holds that thread's calls in
    // order; -o keeps them apart from the program's own stderr.
    std::vector<std::string> argv = {
        "strace", "-qq",
        "-o",     log,
        "-e",     "trace=openat,open,creat,write,fsync,fdatasync,close,rename,renameat,renameat2"};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    RunOptions options;
    options.cwd = dir.string();
    // LeakSanitizer cannot work under ptrace.
    options.env = {"ASAN_OPTIONS=detect_leaks=0"};
    const RunResult run = runProgram(argv, options);
    ASSERT_TRUE(run.exited() && run.status == 0) << run.describe();
    const std::vector<Call> calls = parseTrace(wren_test::readBytes(log).value_or(""));

    // The temporary file: created beside the target, never the target itself.
    std::size_t created = calls.size();
    std::string fd, tempName;
    // There is no break, so if several temporary files are created the last one is followed.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& call = calls[i];
        if ((call.name == "openat" || call.name == "open") &&
            call.args.find(".wren-tmp-") != std::string::npos &&
            call.args.find("O_CREAT") != std::string::npos && call.result >= 0) {
            created = i;
            fd = std::to_string(call.result);
            // Cuts out the path with both quotes: AT_FDCWD, "sub/.wren-tmp-1", O_CREAT becomes
            // "sub/.wren-tmp-1". The second search starts at 1 to skip the opening quote.
            tempName = call.args.substr(call.args.find('"'));
            tempName = tempName.substr(0, tempName.find('"', 1) + 1);
        }
    }
    ASSERT_LT(created, calls.size()) << "no temporary file was created";
    const std::string beside = c.directory == "." ? "\"." : "\"" + c.directory + "/.";
    ASSERT_EQ(tempName.rfind(beside, 0), 0u) << "not beside the target: " << tempName;

    std::size_t lastWrite = 0, fsynced = 0, closed = 0, renamed = 0, dirOpened = 0, dirSynced = 0;
    int fsyncs = 0;
    std::string dirFd;
    for (std::size_t i = created + 1; i < calls.size(); ++i) {
        const Call& call = calls[i];
        // Once the file is closed its number may be given to the next open, often the directory's,
        // so matching by descriptor must end there.
        const bool onTemp = !closed && firstFd(call.args) == fd;
        if (call.name == "write" && onTemp) {
            // Checked on the spot, since a second fsync after such a write would still satisfy the
            // index comparison below.
            EXPECT_EQ(fsynced, 0u) << "a write after the fsync";
            lastWrite = i;
        } else if ((call.name == "fsync" || call.name == "fdatasync") && onTemp) {
            ++fsyncs;
            fsynced = i;
        } else if (call.name == "close" && onTemp) {
            closed = i;
        } else if (call.name.rfind("rename", 0) == 0 &&
                   call.args.find(tempName) != std::string::npos) {
            renamed = i;
            EXPECT_NE(call.args.find("\"" + c.target + "\""), std::string::npos) << call.args;
        } else if (renamed && !dirOpened && call.name.rfind("open", 0) == 0 &&
                   call.args.find("O_DIRECTORY") != std::string::npos) {
            dirOpened = i;
            dirFd = std::to_string(call.result);
            EXPECT_NE(call.args.find("\"" + c.directory + "\""), std::string::npos) << call.args;
        } else if (dirOpened && !dirSynced && call.name == "fsync" && firstFd(call.args) == dirFd) {
            dirSynced = i;
        }
    }
    // Steps at 11 to 16 after a creation at 10 pass; without a directory sync dirSynced stays 0
    // and the last comparison fails.
    EXPECT_GT(lastWrite, created) << "nothing written";
    EXPECT_EQ(fsyncs, 1) << "the temporary file is synced once";
    EXPECT_LT(lastWrite, fsynced);
    EXPECT_LT(fsynced, closed);
    EXPECT_LT(closed, renamed);
    EXPECT_LT(renamed, dirOpened);
    EXPECT_LT(dirOpened, dirSynced) << "the directory is not synced after the rename";
}

// The config file is named without a folder, so its save has to open "." for the directory sync.
const SaveCase kSaves[] = {
    {"ActiveSigFile", {kWrenpick}, "sub/ACTIVE.SIG", "sub"},
    {"SigDatabase", {kSaveDriver, "add", "sub/SIGS.DB"}, "sub/SIGS.DB", "sub"},
    {"ConfigFile", {kSaveDriver, "config"}, kConfigFileName, "."},
};
INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, DurableOrder, ::testing::ValuesIn(kSaves),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
