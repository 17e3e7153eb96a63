// Files that are not what they should be, for both programs: directories, FIFOs, /dev/null,
// random bytes, a 2 GB sparse database, and names with blanks, quotes, non-ASCII bytes and
// leading dashes. Every run ends by itself within its time, with a clear report and no crash.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

const std::string kWritten = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\n";
const std::string kWrittenWithoutInfo = "-- \r\nCarpe diem\r\n\r\n";
// The sig with the one e-mail info line read from an input that never ends: 160 bytes kept.
std::string kWrittenWithEndlessInfo(char byte) {
    return kWrittenWithoutInfo + std::string(160, byte) + "\r\n";
}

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
    std::string errHas = {};             // a part of what the run writes on stderr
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
    writeBytes((work / kConfigFileName).string(), db + "\r\n" + active + "\r\n" + info + "\r\n");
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

// A Unix socket bound at path (it stays as a file of its own after the close).
void socketAt(const fs::path& path) {
    fs::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

// A relative path of more than 79 characters whose first 79 name `name` in the work folder:
// "././.../name" followed by `more`.
std::string cutTo79(const std::string& name, const std::string& more) {
    std::string path;
    while (path.size() + name.size() < 79) path += "./";
    path = path.substr(0, 79 - name.size());
    if (!path.empty() && path.back() == '.') path.back() = '/';
    return path + name + more;
}

// Helper processes of a case, ended when the case is over.
std::vector<pid_t>& helpers() {
    static std::vector<pid_t> pids;
    return pids;
}
void endHelpers() {
    for (pid_t pid : helpers()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    helpers().clear();
}

// A FIFO whose writer sends bytes without a CR for as long as anyone reads. The writer holds both
// ends, so the program's open finds a writer at once and the writer never sees a broken pipe.
void endlessFifo(const fs::path& path) {
    fifo(path);
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        char bytes[4096];
        memset(bytes, 'x', sizeof bytes);
        while (::write(fd, bytes, sizeof bytes) > 0) {
        }
        _exit(0);
    }
    ::close(fd);
    ASSERT_GT(pid, 0);
    helpers().push_back(pid);
}

// A file that a helper keeps appending to (as `yes >> file` does) for as long as the case runs.
void growingFile(const fs::path& path) {
    writeBytes(path.string(), std::string(100000, 'y'));
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        const std::string more(65536, 'y');
        while (fd >= 0 && ::write(fd, more.data(), more.size()) > 0) {
        }
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    helpers().push_back(pid);
}

// Every regular file of the work folder but the active sig file and the files to import (which
// may be huge or growing, and are only read), with its bytes. A file of gigabytes (the sparse
// database) by its size and time instead: reading it a byte at a time took minutes in the
// sanitizer build.
std::map<std::string, std::string> otherFiles(const fs::path& work) {
    // A file over 1 MiB (the 2 GB database) is known by its identity and time instead of its
    // bytes: a copy of it in memory, before and after the run, took 4 GB of a shared machine.
    constexpr std::uintmax_t kCompareBytesUpTo = 1u << 20;
    std::map<std::string, std::string> found;
    for (const auto& e : fs::directory_iterator(work)) {
        const std::string name = e.path().filename().string();
        if (name == "ACTIVE.SIG" || name.rfind("IMPORT-", 0) == 0 ||
            !fs::is_regular_file(e.symlink_status()))
            continue;
        struct stat st {};
        if (stat(e.path().c_str(), &st) == 0 &&
            static_cast<std::uintmax_t>(st.st_size) > kCompareBytesUpTo) {
            found[name] = "inode " + std::to_string(st.st_ino) + ", size " +
                          std::to_string(st.st_size) + ", changed " +
                          std::to_string(st.st_mtim.tv_sec) + "." +
                          std::to_string(st.st_mtim.tv_nsec);
        } else {
            found[name] = readBytes(e.path().string()).value_or("(unreadable)");
        }
    }
    return found;
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, EndsWithAClearReport) {
    const BadInputCase& c = GetParam();
    if (c.known) GTEST_SKIP() << "known: " << c.known;
    // Before the setup, which makes a 2 GB file that the check of the other files would read.
    if (c.bigMemory) {
        // The sanitizer's operator new ends the run itself when memory runs out.
        if (kSanitizedBuild) GTEST_SKIP() << "runs only without sanitizers";
        if (!haveCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
    }
    wren_test::TempDir temp;
    const fs::path work = fs::canonical(temp.path());
    c.setup(work);
    struct EndHelpers {
        ~EndHelpers() { endHelpers(); }
    } endHelpersAfterTheRun;
    if (HasFatalFailure()) return;
    const auto othersBefore = otherFiles(work);

    RunOptions options;
    options.cwd = work.string();
    options.timeout = std::chrono::seconds(c.bigMemory ? 60 : 10);
    if (c.bigMemory) {
        // The limit turns running out of memory into a failed allocation rather than a kill by
        // the kernel, as on a machine that is short of memory.
        // 3 GB: room for the 2 GB file and then some, so that the list runs out while it grows.
        options.prefix = {"prlimit", "--as=" + std::to_string(3L << 30), "--"};
    }
    std::vector<std::string> argv = {c.program == Program::Pick ? kWrenpick : kHeadlessWrenlist};
    argv.insert(argv.end(), c.keys.begin(), c.keys.end());
    const RunResult run = runProgram(argv, options);

    ASSERT_TRUE(run.exited()) << run.describe();
    EXPECT_EQ(run.status, c.status) << run.describe();
    // wrenpick's 1: it wrote nothing, as its console lines say; 2: a bad command line, one line.
    if (c.program == Program::Pick && run.status == 2) {
        EXPECT_EQ(run.out, "") << run.describe();
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.describe();
        EXPECT_LT(run.err.size(), 300u) << run.describe();
    } else if (run.status != 0 && !(c.program == Program::Pick && run.status == 1)) {
        EXPECT_NE(run.err.find("run-time stop " + std::to_string(run.status)), std::string::npos)
            << run.describe();
    }
    if (!c.errHas.empty()) {
        EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.describe();
    }
    if (!c.outHas.empty()) {
        EXPECT_NE(run.out.find(c.outHas), std::string::npos) << run.describe();
    }
    if (fs::is_regular_file(work / "ACTIVE.SIG")) {
        const std::string active = readBytes((work / "ACTIVE.SIG").string()).value_or("");
        if (c.activeAfter == "*") {
            // The empty line and the e-mail info, after the sig's own line end (a sig that ends
            // in CR or LF gets no added one): the random choice may pick either kind.
            const std::string info = "\r\nA. Writer\r\n";
            const bool ends = active.size() > info.size() &&
                              active.compare(active.size() - info.size(), info.size(), info) == 0;
            const char before = ends ? active[active.size() - info.size() - 1] : 0;
            EXPECT_TRUE(before == '\n' || before == '\r')
                << "not a written sig: " << wren_test::escaped(active);
        } else {
            EXPECT_EQ(wren_test::escaped(active),
                      wren_test::escaped(c.activeAfter.empty() ? kOldActive : c.activeAfter));
        }
    }
    EXPECT_TRUE(debris(work).empty()) << "left behind: " << debris(work).front();
    // Only the active sig file is written by these runs.
    EXPECT_EQ(otherFiles(work), othersBefore);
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
     Program::Pick, 1, "ERROR:5 - File access denied"},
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
         fs::remove(w / kConfigFileName);
         fs::create_directory(w / kConfigFileName);
     },
     Program::Pick, 1, "Error opening config file"},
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

    {"DatabaseIsAFifo", [](const fs::path& w) { standard(w), fifo(w / "SIGS.DB"); }, Program::Pick,
     1, "ERROR:5 - File access denied"},
    {"DatabaseIsAFifo", [](const fs::path& w) { standard(w), fifo(w / "SIGS.DB"); }, Program::List,
     0, "box Error: Corvanel | ERROR:5 | File access denied", "", kF9},
    {"ConfigIsAFifo",
     [](const fs::path& w) { standard(w), fifo(w / kConfigFileName); },
     Program::Pick,
     1,
     "Sigs DB file not found",
     "",
     {}},
    {"ConfigIsAFifo",
     [](const fs::path& w) { standard(w), fifo(w / kConfigFileName); },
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
     [](const fs::path& w) { files(w, "/dev/null", "ACTIVE.SIG", "EMAIL.INF"); }, Program::Pick, 1,
     "ERROR:5 - File access denied"},
    {"DatabaseIsDevNull",
     [](const fs::path& w) { files(w, "/dev/null", "ACTIVE.SIG", "EMAIL.INF"); }, Program::List, 0,
     "box Error: Corvanel | ERROR:5 | File access denied", "", kF9},

    // A database that never ends, or is no file at all: refused at the open, never read.
    {"DatabaseIsDevZero",
     [](const fs::path& w) { files(w, "/dev/zero", "ACTIVE.SIG", "EMAIL.INF"); }, Program::Pick, 1,
     "ERROR:5 - File access denied"},
    {"DatabaseIsDevZero",
     [](const fs::path& w) { files(w, "/dev/zero", "ACTIVE.SIG", "EMAIL.INF"); }, Program::List, 0,
     "box Error: Corvanel | ERROR:5 | File access denied", "", kF9},
    {"DatabaseLinksToDevUrandom",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "SIGS.DB");
         fs::create_symlink("/dev/urandom", w / "SIGS.DB");
     },
     Program::Pick, 1, "ERROR:5 - File access denied"},
    {"DatabaseLinksToDevUrandom",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / "SIGS.DB");
         fs::create_symlink("/dev/urandom", w / "SIGS.DB");
     },
     Program::List, 0, "box Error: Corvanel | ERROR:5 | File access denied", "", kF9},
    {"DatabaseIsASocket", [](const fs::path& w) { standard(w), socketAt(w / "SIGS.DB"); },
     Program::Pick, 1, "ERROR:5 - File access denied"},
    {"DatabaseIsASocket", [](const fs::path& w) { standard(w), socketAt(w / "SIGS.DB"); },
     Program::List, 0, "box Error: Corvanel | ERROR:5 | File access denied", "", kF9},

    // A SIGSDB.CFG line too long to be a location is none: its first 79 characters name another
    // file (important.txt), which is neither read nor written.
    {"DatabaseLineTooLong",
     [](const fs::path& w) { files(w, cutTo79("SIGS.DB", ".old"), "ACTIVE.SIG", "EMAIL.INF"); },
     Program::Pick, 1,
     "The sig database line in SIGSDB.CFG is too long (79 characters at most).\nSigs DB file "
     "not found"},
    {"DatabaseLineTooLong",
     [](const fs::path& w) { files(w, cutTo79("SIGS.DB", ".old"), "ACTIVE.SIG", "EMAIL.INF"); },
     Program::List, 0,
     "box Warning: Corvanel | The line in SIGSDB.CFG is too long. | Sigs DB file not found, "
     "please"},
    {"ActiveSigLineTooLong",
     [](const fs::path& w) {
         files(w, "SIGS.DB", cutTo79("important.txt", ".sig"), "EMAIL.INF");
         writeBytes((w / "important.txt").string(), "Keep me.\n");
     },
     Program::Pick, 1,
     "The active sig file line in SIGSDB.CFG is too long (79 characters at most).\nActive sig "
     "file not found"},
    {"ActiveSigLineTooLong",
     [](const fs::path& w) {
         files(w, "SIGS.DB", cutTo79("important.txt", ".sig"), "EMAIL.INF");
         writeBytes((w / "important.txt").string(), "Keep me.\n");
     },
     Program::List, 0,
     "box Warning: Corvanel | The line in SIGSDB.CFG is too long. | Active sig file not found, "
     "please",
     "", kF9},
    {"EmailInfoLineTooLong",
     [](const fs::path& w) { files(w, "SIGS.DB", "ACTIVE.SIG", cutTo79("EMAIL.INF", ".txt")); },
     Program::Pick, 0,
     "The e-mail info file line in SIGSDB.CFG is too long (79 characters at most).\ne-mail "
     "info file not found",
     kWrittenWithoutInfo},
    {"EmailInfoLineTooLong",
     [](const fs::path& w) { files(w, "SIGS.DB", "ACTIVE.SIG", cutTo79("EMAIL.INF", ".txt")); },
     Program::List, 0,
     "box Warning: Corvanel | The line in SIGSDB.CFG is too long. | e-mail info file not "
     "found, please",
     kWrittenWithoutInfo, kF9},
    {"ConfigIsDevNull",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / kConfigFileName);
         fs::create_symlink("/dev/null", w / kConfigFileName);
     },
     Program::Pick, 1, "Sigs DB file not found"},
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
         writeBytes((w / kConfigFileName).string(), randomBytes(4096, 1));
     },
     Program::Pick, 1, ""},
    {"ConfigOfRandomBytes",
     [](const fs::path& w) {
         standard(w);
         writeBytes((w / kConfigFileName).string(), randomBytes(4096, 1));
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

    // Inputs that never end: one line is read, then the text ends there.
    {"EmailInfoIsDevZero",
     [](const fs::path& w) { files(w, "SIGS.DB", "ACTIVE.SIG", "/dev/zero"); }, Program::Pick, 0,
     "Finished writing sig file.", kWrittenWithEndlessInfo('\0')},
    {"EmailInfoIsDevZero",
     [](const fs::path& w) { files(w, "SIGS.DB", "ACTIVE.SIG", "/dev/zero"); }, Program::List, 0,
     "", kWrittenWithEndlessInfo('\0'), kF9},
    {"ConfigIsDevZero",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / kConfigFileName);
         fs::create_symlink("/dev/zero", w / kConfigFileName);
     },
     Program::Pick, 1, "The sig database line in SIGSDB.CFG is too long"},
    {"ConfigIsDevZero",
     [](const fs::path& w) {
         standard(w);
         fs::remove(w / kConfigFileName);
         fs::create_symlink("/dev/zero", w / kConfigFileName);
     },
     Program::List, 0,
     "box Warning: Corvanel | The line in SIGSDB.CFG is too long. | Sigs DB file not found", "",
     kF9},
    {"EmailInfoIsAnEndlessFifo",
     [](const fs::path& w) { standard(w), endlessFifo(w / "EMAIL.INF"); },
     Program::Pick,
     0,
     "Finished writing sig file.",
     kWrittenWithEndlessInfo('x'),
     {}},
    {"EmailInfoIsAnEndlessFifo",
     [](const fs::path& w) { standard(w), endlessFifo(w / "EMAIL.INF"); }, Program::List, 0, "",
     kWrittenWithEndlessInfo('x'), kF9},
    {"ConfigIsAnEndlessFifo",
     [](const fs::path& w) { standard(w), endlessFifo(w / kConfigFileName); },
     Program::Pick,
     1,
     "The sig database line in SIGSDB.CFG is too long",
     "",
     {}},

    // A write target that nobody reads: a failure to create it, not a wait.
    {"ActiveSigIsAFifoWithoutReader",
     [](const fs::path& w) { standard(w), fifo(w / "ACTIVE.SIG"); }, Program::Pick, 101,
     "Writing random chosen sig..."},
    {"ActiveSigIsAFifoWithoutReader",
     [](const fs::path& w) { standard(w), fifo(w / "ACTIVE.SIG"); }, Program::List, 0,
     "box Error: Corvanel | ERROR:101 | Disk write error", "", kF9},

    // One file in two roles: the active sig is never written over another one.
    {"ActiveSigIsTheDatabase",
     [](const fs::path& w) { files(w, "SIGS.DB", "SIGS.DB", "EMAIL.INF"); }, Program::Pick, 5,
     "Writing random chosen sig..."},
    {"ActiveSigIsTheDatabase",
     [](const fs::path& w) { files(w, "SIGS.DB", "SIGS.DB", "EMAIL.INF"); }, Program::List, 0,
     "box Warning: Corvanel | The active sig file is also | the sig database - | no sig "
     "written.  Vorbo",
     "", kF9},
    {"ActiveSigLinksToTheConfig",
     [](const fs::path& w) {
         files(w, "SIGS.DB", "sig-link", "EMAIL.INF");
         fs::create_symlink(kConfigFileName, w / "sig-link");
     },
     Program::Pick, 5, ""},
    {"ActiveSigIsTheEmailInfo",
     [](const fs::path& w) { files(w, "SIGS.DB", "./EMAIL.INF", "EMAIL.INF"); }, Program::Pick, 5,
     ""},
    {"ChosenActiveSigIsTheDatabase",
     standard,
     Program::List,
     0,
     "box Warning: Corvanel | That file is already | the sig database - | location not "
     "changed.  Vorbo",
     "*",
     {"F4", "text:SIGS.DB", "Enter", "F9"}},
    {"ChosenEmailInfoIsTheActiveSig",
     standard,
     Program::List,
     0,
     "box Warning: Corvanel | That file is already | the active sig file - | location not "
     "changed.  Vorbo",
     "",
     {"F5", "text:ACTIVE.SIG", "Enter"}},
    {"ChosenDatabaseIsTheEmailInfo",
     standard,
     Program::List,
     0,
     "box Warning: Corvanel | That file is already | the e-mail info file - | location not "
     "changed.  Vorbo",
     "",
     {"F3", "text:EMAIL.INF", "Enter"}},

    // Imports of files no collection of quotations is: refused before they are read, or read only
    // up to the size they had when opened.
    {"ImportOfA2GBSparseFile",
     [](const fs::path& w) {
         standard(w);
         writeBytes((w / "IMPORT-BIG.TXT").string(), "");
         fs::resize_file(w / "IMPORT-BIG.TXT", 2L << 30);
     },
     Program::List,
     0,
     "box Warning: Corvanel | That file is too big to import: | 2,148 MB, and 250 MB at most - | "
     "nothing imported.  Vorbo",
     "",
     {"Alt+S", "text:m", "text:IMPORT-BIG.TXT", "Enter"},
     nullptr,
     true},
    {"ImportOfAFileBeingAppendedTo",
     [](const fs::path& w) { standard(w), growingFile(w / "IMPORT-GROWING.TXT"); },
     Program::List,
     0,
     "box Information: Corvanel | No new sigs in IMPORT-GROWING.TXT: | 1 over 1200 bytes.  Vorbo",
     "",
     {"Alt+S", "text:m", "text:IMPORT-GROWING.TXT", "Enter"}},

    // Two thousand million empty sigs: wrenpick counts them without keeping them and writes one.
    {"SparseDatabaseOf2GB",
     [](const fs::path& w) {
         standard(w);
         fs::resize_file(w / "SIGS.DB", 2L << 30);
     },
     Program::Pick,
     0,
     "Finished writing sig file.",
     "-- \r\n\r\n\r\nA. Writer\r\n",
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

    // wrenpick's command line: one line on stderr, status 2, nothing read or written.
    {"FolderOptionNamesAFile",
     standard,
     Program::Pick,
     2,
     "",
     "",
     {"-C", "EMAIL.INF"},
     nullptr,
     false,
     "cannot enter the folder \"EMAIL.INF\" of -C/--directory: Not a directory"},
    {"FolderOptionEmpty",
     standard,
     Program::Pick,
     2,
     "",
     "",
     {"-C", ""},
     nullptr,
     false,
     "the folder of -C/--directory is empty"},
    {"FolderOptionWithoutItsFolder",
     standard,
     Program::Pick,
     2,
     "",
     "",
     {"-p", "-C"},
     nullptr,
     false,
     "option -C/--directory needs a value (DIR)"},
    {"FolderOptionTwice",
     standard,
     Program::Pick,
     2,
     "",
     "",
     {"-C", ".", "-C", "."},
     nullptr,
     false,
     "option -C/--directory given more than once"},
    {"FlagsRepeated", standard, Program::Pick, 0, "", "*", {"-qq", "--quiet", "-q"}},
    {"ArgumentOf100000Bytes",
     standard,
     Program::Pick,
     2,
     "",
     "",
     {std::string(100000, 'a')},
     nullptr,
     false,
     "unexpected argument 'aaaa"},
    {"OptionOf100000Bytes",
     standard,
     Program::Pick,
     2,
     "",
     "",
     {"--" + std::string(100000, 'o')},
     nullptr,
     false,
     "unknown or ambiguous option '--oooo"},
    {"FolderOf100000Bytes",
     standard,
     Program::Pick,
     2,
     "",
     "",
     {"-C", std::string(100000, 'd')},
     nullptr,
     false,
     "File name too long"},
};
INSTANTIATE_TEST_SUITE_P(Files, BadInput, ::testing::ValuesIn(kCases), caseName);

// wrenpick on console streams that no RunOptions describes: standard input from a file, standard
// output a pipe whose reader is gone. SIGPIPE starts at its default, whatever the test runner set.
struct ConsoleRun {
    bool exited = false;
    int status = -1;  // the exit status, or the signal that ended it
    std::string err;
};
ConsoleRun runWithConsole(const fs::path& work, const char* input, bool closedOutput) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    if (closedOutput) ::close(out[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
    if (!closedOutput) posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    std::string program = kWrenpick;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);
    ::close(err[1]);
    ConsoleRun run;
    if (spawned == 0) {
        // Both programs' output is drained so that a full pipe never stops the run; a run that
        // does not end is killed after ten seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<int> open = {err[0]};
        if (!closedOutput) open.push_back(out[0]);
        for (int fd : open) fcntl(fd, F_SETFL, O_NONBLOCK);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            char buf[4096];
            for (int fd : open)
                for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
                    if (fd == err[0]) run.err.append(buf, static_cast<std::size_t>(n));
            if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGKILL);
            usleep(2000);
        }
        char buf[4096];
        for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;)
            run.err.append(buf, static_cast<std::size_t>(n));
        run.exited = WIFEXITED(status);
        run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    }
    ::close(err[0]);
    if (!closedOutput) ::close(out[0]);
    return run;
}

// `wrenpick | head -1` once head has gone: the console write fails, and that is a run-time stop
// with its code and line, not a death by SIGPIPE. An endless standard input that is no terminal is
// not even read: nobody would see the prompt, so there is no wait.
TEST(Console, APipeWithoutAReaderIsARunTimeStopAndEndlessInputIsEnter) {
    wren_test::TempDir temp;
    const fs::path work = fs::canonical(temp.path());
    standard(work);
    const ConsoleRun closed = runWithConsole(work, "/dev/null", true);
    ASSERT_TRUE(closed.exited) << "ended by signal " << closed.status;
    EXPECT_EQ(closed.status, 101);
    EXPECT_EQ(closed.err,
              "wrenpick: run-time stop 101 (Disk write error): writing to the console\n");
    EXPECT_EQ(readBytes((work / "ACTIVE.SIG").string()), kOldActive);

    fs::remove(work / kConfigFileName);  // "Error opening config file", then a wait for Enter
    const ConsoleRun endless = runWithConsole(work, "/dev/zero", false);
    ASSERT_TRUE(endless.exited) << "ended by signal " << endless.status;
    EXPECT_EQ(endless.status, 1) << endless.err;  // nothing written
}

// wrenpick's standard streams closed, full or without a reader, with and without --print.
enum class Out { Pipe, Closed, ReaderGone, FullPipe };
enum class Err { Pipe, Closed };

struct StreamCase {
    const char* name;
    std::vector<std::string> args;
    Out out;
    Err err;
    int status;
    std::string stdoutIs;  // what reached standard output (after a full pipe's filler)
    std::string errHas;    // a part of standard error ("": empty, or closed)
    bool written;          // the active sig file is the new one (else the old one)
};

struct StreamRun {
    bool exited = false;
    int status = -1;
    std::string out, err;
};

StreamRun runWithStreams(const fs::path& work, const StreamCase& c) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {};
    std::size_t filler = 0;
    if (c.out == Out::FullPipe) {
        // Full before the program starts: its first write blocks until the reader comes.
        fcntl(out[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'f');
        for (ssize_t n; (n = ::write(out[1], block.data(), block.size())) > 0;)
            filler += static_cast<std::size_t>(n);
        fcntl(out[1], F_SETFL, 0);
    }
    if (c.out == Out::ReaderGone) ::close(out[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        if (chdir(work.c_str()) != 0) _exit(126);
        const int devNull = ::open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        if (c.out == Out::Closed) ::close(1); else dup2(out[1], 1);
        if (c.err == Err::Closed) ::close(2); else dup2(err[1], 2);
        std::vector<std::string> all = {kWrenpick};
        all.insert(all.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(kWrenpick.c_str(), argv.data());
        _exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (c.out == Out::FullPipe) usleep(300 * 1000);  // the program waits on the full pipe
    StreamRun run;
    std::vector<pollfd> fds = {{err[0], POLLIN, 0}};
    if (c.out != Out::ReaderGone) fds.push_back({out[0], POLLIN, 0});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (std::size_t open = fds.size(); open > 0 && std::chrono::steady_clock::now() < deadline;) {
        if (poll(fds.data(), fds.size(), 100) <= 0) continue;
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = ::read(p.fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(p.fd);
                p.fd = -1;
                --open;
            } else {
                (p.fd == err[0] ? run.err : run.out).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    for (pollfd& p : fds)
        if (p.fd >= 0) ::close(p.fd);
    int status = 0;
    for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    if (filler > 0) {
        EXPECT_EQ(run.out.substr(0, filler), std::string(filler, 'f'));
        run.out.erase(0, std::min(filler, run.out.size()));
    }
    return run;
}

TEST(Console, ClosedFullOrUnreadStreamsEndClearly) {
    const std::string printed = "-- \nCarpe diem\n\nA. Writer\n";
    const std::string progress =
        "Wrenlist ver 1.3 - 19APR97 (c) Wren\nReading sigs...\nWriting random chosen "
        "sig...\nFinished writing sig file.\n";
    const std::vector<StreamCase> cases = {
        {"print, standard output closed", {"-p"}, Out::Closed, Err::Pipe, 2, "",
         "standard output is closed, so --print has nowhere to go", false},
        {"print, standard output a pipe nobody reads", {"-p"}, Out::ReaderGone, Err::Pipe, 101,
         "", "run-time stop 101 (Disk write error): printing the sig on standard output", true},
        {"print, standard output a full pipe", {"-p"}, Out::FullPipe, Err::Pipe, 0, printed,
         progress, true},
        {"print, standard error closed", {"-p"}, Out::Pipe, Err::Closed, 0, printed, "", true},
        {"standard error closed", {}, Out::Pipe, Err::Closed, 0, progress, "", true},
        {"standard output closed", {}, Out::Closed, Err::Pipe, 0, "", "", true},
        {"both closed, print", {"-p"}, Out::Closed, Err::Closed, 2, "", "", false},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        wren_test::TempDir temp;
        const fs::path work = fs::canonical(temp.path());
        standard(work);
        const StreamRun run = runWithStreams(work, c);
        ASSERT_TRUE(run.exited) << "ended by signal " << run.status << "\n" << run.err;
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(wren_test::escaped(run.out), wren_test::escaped(c.stdoutIs));
        if (c.errHas.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
        }
        EXPECT_EQ(readBytes((work / "ACTIVE.SIG").string()), c.written ? kWritten : kOldActive);
        EXPECT_TRUE(debris(work).empty());
    }
}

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
    writeBytes((work / kConfigFileName).string(),
               db + "\r\n" + n.active + "\r\n" + n.info + "\r\n");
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
                         [](const auto& testCase) {
                             return std::string(std::get<1>(testCase.param) == Program::Pick
                                                    ? "wrenpick_"
                                                    : "wrenlist_") +
                                    std::get<0>(testCase.param).name;
                         });

}  // namespace
