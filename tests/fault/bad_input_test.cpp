// Files that are not what they should be, for both programs: directories, FIFOs, /dev/null,
// random bytes, a 2 GB sparse database, and names with blanks, quotes, non-ASCII bytes and
// leading dashes. Every run ends by itself within its time, with a clear report and no crash.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_fault;
using wren_test::readBytes;
using wren_test::writeBytes;

const std::string kOldActive = "-- \r\nThe old sig\r\n\r\nold info\r\n";
const std::string kWritten = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\n";
const std::string kWrittenWithoutInfo = "-- \r\nCarpe diem\r\n\r\n";

enum class Program { Pick, List };

struct BadInputCase {
    const char* name;
    std::function<void(const fs::path& work)> setup;
    Program program;
    int status;
    std::string outHas = {};       // a line or box text the run must show
    std::string activeAfter = {};  // the active sig file afterwards ("" unchanged, "*" some sig)
    std::vector<std::string> keys = {};  // wrenlist's input
    const char* known = nullptr;         // a known fault not fixed yet: the case is skipped
    bool bigMemory = false;              // runs under a memory limit
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

// A working set of files, with the three paths of SIGSDB.CFG as given.
void files(const fs::path& work, const std::string& db, const std::string& active,
           const std::string& info) {
    writeBytes((work / "SIGSDB.CFG").string(), db + "\r\n" + active + "\r\n" + info + "\r\n");
    writeBytes((work / "SIGS.DB").string(), std::string("Carpe diem\0", 11));
    writeBytes((work / "EMAIL.INF").string(), "A. Writer\r\n");
    writeBytes((work / "ACTIVE.SIG").string(), kOldActive);
}
void standard(const fs::path& work) {
    files(work, "SIGS.DB", "ACTIVE.SIG", "EMAIL.INF");
}
void fifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, EndsWithAClearReport) {
    const BadInputCase& c = GetParam();
    if (c.known) GTEST_SKIP() << "known: " << c.known;
    wren_test::TempDir temp;
    const fs::path work = fs::canonical(temp.path());
    c.setup(work);
    if (HasFatalFailure()) return;

    RunOptions options;
    options.cwd = work.string();
    options.timeout = std::chrono::seconds(c.bigMemory ? 60 : 10);
    if (c.bigMemory) {
        // The sanitizer's operator new ends the run itself when memory runs out.
        if (kSanitizedBuild) GTEST_SKIP() << "runs only without sanitizers";
        if (!haveCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
        // The limit turns running out of memory into a failed allocation rather than a kill by
        // the kernel, as on a machine that is short of memory.
        options.prefix = {"prlimit", "--as=" + std::to_string(6L << 30), "--"};
    }
    std::vector<std::string> argv = {c.program == Program::Pick ? kWrenpick : kHeadlessWrenlist};
    argv.insert(argv.end(), c.keys.begin(), c.keys.end());
    const RunResult run = runProgram(argv, options);

    ASSERT_TRUE(run.exited()) << run.describe();
    EXPECT_EQ(run.status, c.status) << run.describe();
    if (run.status != 0) {
        EXPECT_NE(run.err.find("run-time stop " + std::to_string(run.status)), std::string::npos)
            << run.describe();
    }
    if (!c.outHas.empty()) {
        EXPECT_NE(run.out.find(c.outHas), std::string::npos) << run.describe();
    }
    if (fs::is_regular_file(work / "ACTIVE.SIG")) {
        const std::string active = readBytes((work / "ACTIVE.SIG").string()).value_or("");
        if (c.activeAfter == "*") {
            const std::string info = "\r\n\r\nA. Writer\r\n";
            EXPECT_TRUE(active.size() >= info.size() &&
                        active.compare(active.size() - info.size(), info.size(), info) == 0)
                << "not a written sig: " << wren_test::escaped(active);
        } else {
            EXPECT_EQ(wren_test::escaped(active),
                      wren_test::escaped(c.activeAfter.empty() ? kOldActive : c.activeAfter));
        }
    }
    EXPECT_TRUE(debris(work).empty()) << "left behind: " << debris(work).front();
}

std::string caseName(const ::testing::TestParamInfo<BadInputCase>& info) {
    return std::string(info.param.program == Program::Pick ? "wrenpick_" : "wrenlist_") +
           info.param.name;
}

// The same bad files for both programs; wrenlist writes the active sig file with F9.
const std::vector<std::string> kF9 = {"F9"};

const BadInputCase kCases[] = {
    {"DatabaseIsADirectory",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "SIGS.DB");
         fs::create_directory(w / "SIGS.DB");
     },
     Program::Pick, 0, "ERROR:5 - File access denied"},
    {"DatabaseIsADirectory",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "SIGS.DB");
         fs::create_directory(w / "SIGS.DB");
     },
     Program::List, 0, "box Error: Corvanel | ERROR:5 | File access denied"},
    {"ConfigIsADirectory",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "SIGSDB.CFG");
         fs::create_directory(w / "SIGSDB.CFG");
     },
     Program::Pick, 0, "Error opening config file"},
    {"ActiveSigIsADirectory",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "ACTIVE.SIG");
         fs::create_directory(w / "ACTIVE.SIG");
     },
     Program::Pick, 5, ""},
    {"ActiveSigIsADirectory",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "ACTIVE.SIG");
         fs::create_directory(w / "ACTIVE.SIG");
     },
     Program::List, 0, "ERROR:5", "", kF9},
    {"EmailInfoIsADirectory",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "EMAIL.INF");
         fs::create_directory(w / "EMAIL.INF");
     },
     Program::Pick, 0, "error opening e-mail info file", kWrittenWithoutInfo},

    {"DatabaseIsAFifo",
     [](const fs::path& w) { standard(w), fifo(w / "SIGS.DB"); },
     Program::Pick,
     0,
     "the sig database holds no sigs",
     "",
     {}},
    {"DatabaseIsAFifo", [](const fs::path& w) { standard(w), fifo(w / "SIGS.DB"); }, Program::List,
     0, "The sig database holds no sigs", "", kF9},
    {"ConfigIsAFifo",
     [](const fs::path& w) { standard(w), fifo(w / "SIGSDB.CFG"); },
     Program::Pick,
     0,
     "Sigs DB file not found",
     "",
     {}},
    {"ConfigIsAFifo",
     [](const fs::path& w) { standard(w), fifo(w / "SIGSDB.CFG"); },
     Program::List,
     0,
     "",
     "",
     {}},
    {"EmailInfoIsAFifo",
     [](const fs::path& w) { standard(w), fifo(w / "EMAIL.INF"); },
     Program::Pick,
     0,
     "Finished writing sig file.",
     kWrittenWithoutInfo,
     {}},
    {"EmailInfoIsAFifo", [](const fs::path& w) { standard(w), fifo(w / "EMAIL.INF"); },
     Program::List, 0, "", kWrittenWithoutInfo, kF9},

    {"DatabaseIsDevNull",
     [](const fs::path& w) { files(w, "/dev/null", "ACTIVE.SIG", "EMAIL.INF"); }, Program::Pick, 0,
     "the sig database holds no sigs"},
    {"DatabaseIsDevNull",
     [](const fs::path& w) { files(w, "/dev/null", "ACTIVE.SIG", "EMAIL.INF"); }, Program::List, 0,
     "The sig database holds no sigs", "", kF9},
    {"ConfigIsDevNull",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "SIGSDB.CFG");
         fs::create_symlink("/dev/null", w / "SIGSDB.CFG");
     },
     Program::Pick, 0, "Sigs DB file not found"},
    {"EmailInfoIsDevNull",
     [](const fs::path& w) { files(w, "SIGS.DB", "ACTIVE.SIG", "/dev/null"); }, Program::Pick, 0,
     "Finished writing sig file.", kWrittenWithoutInfo},
    {"ActiveSigIsDevNull", [](const fs::path& w) { files(w, "SIGS.DB", "/dev/null", "EMAIL.INF"); },
     Program::Pick, 0, "Finished writing sig file."},
    {"ActiveSigIsDevNull", [](const fs::path& w) { files(w, "SIGS.DB", "/dev/null", "EMAIL.INF"); },
     Program::List, 0, "", "", kF9},

    {"ConfigOfRandomBytes",
     [](const fs::path& w) {
         standard(w);
         writeBytes((w / "SIGSDB.CFG").string(), randomBytes(4096, 1));
     },
     Program::Pick, 0, ""},
    {"ConfigOfRandomBytes",
     [](const fs::path& w) {
         standard(w);
         writeBytes((w / "SIGSDB.CFG").string(), randomBytes(4096, 1));
     },
     Program::List, 0, "", "", kF9},
    {"DatabaseOfRandomBytes",
     [](const fs::path& w) {
         standard(w);
         writeBytes((w / "SIGS.DB").string(), randomBytes(65536, 2));
     },
     Program::Pick, 0, "Finished writing sig file.", "*"},
    {"DatabaseOfRandomBytes",
     [](const fs::path& w) {
         standard(w);
         writeBytes((w / "SIGS.DB").string(), randomBytes(65536, 2));
     },
     Program::List,
     0,
     "",
     "*",
     {"F8", "F9"}},

    {"SparseDatabaseOf2GB",
     [](const fs::path& w) {
         standard(w);
         fs::resize_file(w / "SIGS.DB", 2L << 30);
     },
     Program::Pick,
     203,
     "",
     "",
     {},
     nullptr,
     true},
    {"SparseDatabaseOf2GB",
     [](const fs::path& w) {
         standard(w);
         fs::resize_file(w / "SIGS.DB", 2L << 30);
     },
     Program::List,
     203,
     "",
     "",
     {},
     nullptr,
     true},
};
INSTANTIATE_TEST_SUITE_P(Files, BadInput, ::testing::ValuesIn(kCases), caseName);

// Names a shell or an option parser would trip over are only names here.
struct OddNames {
    const char* name;
    std::string db, active, info;
};
const OddNames kNames[] = {
    {"Blanks", "my sigs.db", "active sig", " info "},
    {"Quotes", "it's \"the\" db", "'active'", "\"info\""},
    {"NonAscii", "sigs-\xc3\xa4\xc3\xb6.db", "caf\xe9.sig", "\xe2\x82\xac-info"},
    {"LeadingDashes", "-sigs.db", "--active", "-"},
    {"ShellCharacters", "$(echo x);.db", "a|b&c>d", "*?[x]"},
};

class OddPaths : public ::testing::TestWithParam<std::tuple<OddNames, Program>> {};

TEST_P(OddPaths, AreOpenedAsGiven) {
    const auto& [n, program] = GetParam();
    wren_test::TempDir temp;
    const fs::path work = fs::canonical(temp.path());
    fs::create_directory(work / "sub dir");
    const std::string db = "sub dir/" + n.db;
    writeBytes((work / "SIGSDB.CFG").string(), db + "\r\n" + n.active + "\r\n" + n.info + "\r\n");
    writeBytes((work / db).string(), std::string("Carpe diem\0", 11));
    writeBytes((work / n.info).string(), "A. Writer\r\n");
    RunOptions options;
    options.cwd = work.string();
    options.timeout = std::chrono::seconds(10);
    const std::vector<std::string> argv = program == Program::Pick
                                              ? std::vector<std::string>{kWrenpick}
                                              : std::vector<std::string>{kHeadlessWrenlist, "F9"};
    const RunResult run = runProgram(argv, options);
    ASSERT_TRUE(run.exited()) << run.describe();
    EXPECT_EQ(run.status, 0) << run.describe();
    EXPECT_EQ(run.out.find("box"), std::string::npos) << run.describe();
    EXPECT_EQ(wren_test::escaped(readBytes((work / n.active).string()).value_or("(missing)")),
              wren_test::escaped(kWritten));
    EXPECT_TRUE(debris(work).empty());
}

INSTANTIATE_TEST_SUITE_P(Names, OddPaths,
                         ::testing::Combine(::testing::ValuesIn(kNames),
                                            ::testing::Values(Program::Pick, Program::List)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param) == Program::Pick
                                                    ? "wrenpick_"
                                                    : "wrenlist_") +
                                    std::get<0>(info.param).name;
                         });

}  // namespace
