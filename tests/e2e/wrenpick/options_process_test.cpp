// The command lines of both programs, run as processes: every option, combination and status,
// what goes to which stream, and what was or was not written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cmdline/options.h"
#include "support/child_process.h"
#include "support/console_texts.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using wren_test::escaped;
using wren_test::kBanner;
using wren_test::kConfigFileName;
using wren_test::readBytes;
using wren_test::writeBytes;

const std::string kOld = "old active sig\r\n";
const std::string kActive = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\n";
// The sig of kActive with plain LF line ends: --print sends it to standard output this way, while
// the file gets CR LF.
const std::string kPrinted = "-- \nCarpe diem\n\nA. Writer\n";
const std::string kProgress = kBanner +
                              "\nReading sigs...\nWriting random chosen sig...\nFinished writing "
                              "sig file.\n";
const std::string kUsage =
    "Usage: wrenpick [-hVpq] [-C DIR] [--max-lines=N] [--max-columns=N] [--no-repeat]";
// Stops before the "Press return to exit" prompt because the place of that prompt differs. Without
// -p it follows directly on standard output; with -p the "cannot open" line comes in between,
// since both then go to standard error.
const std::string kNoConfig =
    kBanner +
    "\nError opening config file - the file locations must be entered unsing Wrenlist.\n";

// The folders of a case: the one wrenpick starts in, and a sig folder "sigs" inside it. Both hold
// a working set of files, with different sigs, so a run shows which one it used.
struct Folders {
    wren_test::TempDir temp;
    fs::path start() const { return temp.path(); }
    fs::path sigs() const { return temp.path() / "sigs"; }

    // The loop fills both folders alike, and the lines after it then make the start folder differ,
    // so they have to stay below it. "sigs" must exist before its files can be written.
    Folders() {
        fs::create_directory(sigs());
        for (const fs::path& dir : {start(), sigs()}) {
            wren_test::writeSigFolder(dir, std::string("Carpe diem") + '\0');
            writeBytes((dir / "ACTIVE.SIG").string(), kOld);
        }
        // The start folder's own sig differs, and its config is missing unless a case sets it.
        writeBytes((start() / "SIGS.DB").string(), std::string("Start folder") + '\0');
        fs::remove(start() / kConfigFileName);
        writeBytes((start() / "a-file").string(), "not a folder");
    }
};

// Names the ACTIVE.SIG that the run should have replaced; a copy that is not named must still hold
// kOld, and with Nothing that is both.
enum class Written { Nothing, Sigs, Start };

struct OptionCase {
    const char* name;
    V args;
    int status;
    // The marker "(help)" is not compared as it stands: the test puts wrenpick::helpText() in its
    // place, so the table does not keep a second copy of the help.
    std::string out;  // stdout, exactly
    std::string err;  // stderr, exactly ("DIR" stands for the start folder)
    Written written;
};

// GoogleTest finds this overload through the parameter's namespace and prints a case by its name;
// otherwise it would fall back to a dump of the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

// A missing file becomes a text that no case expects, so the comparison fails with a readable
// value instead of an empty optional.
std::string readText(const std::string& path) {
    return readBytes(path).value_or("(missing)");
}

class WrenpickOptions : public ::testing::TestWithParam<OptionCase> {};

// Runs wrenpick from the start folder of a new Folders. The active sig of both folders is checked
// in each case, so a sig written to the wrong one is noticed too.
TEST_P(WrenpickOptions, EndWithTheirStatusStreamsAndFiles) {
    const OptionCase& c = GetParam();
    Folders f;
    V argv = {WRENPICK_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    wren_test::RunOptions options;
    options.cwd = f.start().string();
    options.timeout = std::chrono::seconds(20);
    const wren_test::RunResult run = wren_test::runProgram(argv, options);

    ASSERT_TRUE(run.exited()) << run.describe();
    EXPECT_EQ(run.status, c.status) << run.describe();
    EXPECT_EQ(escaped(run.out), escaped(c.out == "(help)" ? wrenpick::helpText() : c.out));
    std::string err = run.err;
    // The temporary path differs from run to run, so the table writes DIR for it: the start
    // folder's path followed by "/SIGSDB.CFG" becomes "DIR/SIGSDB.CFG". Each pass replaces one
    // occurrence and searches again from the front; this ends because the inserted text does not
    // contain the path.
    for (std::size_t at; (at = err.find(f.start().string())) != std::string::npos;)
        err.replace(at, f.start().string().size(), "DIR");
    EXPECT_EQ(escaped(err), escaped(c.err));
    EXPECT_EQ(readText((f.sigs() / "ACTIVE.SIG").string()),
              c.written == Written::Sigs ? kActive : kOld);
    EXPECT_EQ(readText((f.start() / "ACTIVE.SIG").string()),
              c.written == Written::Start ? "-- \r\nStart folder\r\n\r\nA. Writer\r\n" : kOld);
    EXPECT_EQ(readText((f.sigs() / kConfigFileName).string()), wren_test::kFolderConfig);
}

std::string usageError(const std::string& problem) {
    return "wrenpick: " + problem + ". " + kUsage + "\n";
}

// The entries copy kProgress, kNoConfig and, through usageError, kUsage while the test program
// starts up. Objects in one source file are initialised in the order they are defined, so the
// table has to stay below those constants or it would read strings that are not built yet.
const OptionCase kCases[] = {
    // Help and version: on standard output, status 0, nothing read (no config message).
    {"help", {"-h"}, 0, "(help)", "", Written::Nothing},
    {"long help", {"--help"}, 0, "(help)", "", Written::Nothing},
    {"help wins over a folder", {"-C", "sigs", "--help", "-p"}, 0, "(help)", "", Written::Nothing},
    {"version", {"-V"}, 0, kBanner + "\n", "", Written::Nothing},
    {"long version", {"--version"}, 0, kBanner + "\n", "", Written::Nothing},
    {"version abbreviated", {"--vers"}, 0, kBanner + "\n", "", Written::Nothing},

    // -C: the sig folder's SIGSDB.CFG and relative paths.
    {"folder", {"-C", "sigs"}, 0, kProgress, "", Written::Sigs},
    {"folder joined", {"-Csigs"}, 0, kProgress, "", Written::Sigs},
    {"long folder", {"--directory=sigs"}, 0, kProgress, "", Written::Sigs},
    {"long folder apart", {"--directory", "sigs"}, 0, kProgress, "", Written::Sigs},
    {"folder then end of options", {"-C", "sigs", "--"}, 0, kProgress, "", Written::Sigs},
    {"no folder: the start folder has no SIGSDB.CFG", {}, 1, kNoConfig + "Press return to exit\n",
     "wrenpick: cannot open the configuration file \"DIR/SIGSDB.CFG\": File could not be found\n",
     Written::Nothing},

    // --print: the sig on standard output, every console line on standard error.
    {"print", {"-C", "sigs", "-p"}, 0, kPrinted, kProgress, Written::Sigs},
    {"long print", {"--print", "--directory=sigs"}, 0, kPrinted, kProgress, Written::Sigs},
    {"print and quiet", {"-C", "sigs", "-pq"}, 0, kPrinted, "", Written::Sigs},
    {"quiet and print", {"-qp", "-C", "sigs"}, 0, kPrinted, "", Written::Sigs},
    {"all combined", {"-qpCsigs"}, 0, kPrinted, "", Written::Sigs},
    {"apart, any order", {"--quiet", "-C", "sigs", "--print"}, 0, kPrinted, "", Written::Sigs},
    {"print, nothing written", {"-p"}, 1, "",
     kNoConfig + "wrenpick: cannot open the configuration file \"DIR/SIGSDB.CFG\": File could "
                 "not be found\nPress return to exit\n",
     Written::Nothing},
    {"quiet print, nothing written", {"-qp"}, 1, "",
     "Error opening config file - the file locations must be entered unsing Wrenlist.\n"
     "wrenpick: cannot open the configuration file \"DIR/SIGSDB.CFG\": File could not be "
     "found\nPress return to exit\n",
     Written::Nothing},

    // --quiet: no progress lines.
    {"quiet", {"-q", "-C", "sigs"}, 0, "", "", Written::Sigs},
    {"quiet twice", {"-qq", "--quiet", "-C", "sigs"}, 0, "", "", Written::Sigs},

    // Usage errors: one line on standard error, status 2, nothing read or written.
    {"unknown option", {"--bogus"}, 2, "", usageError("unknown or ambiguous option '--bogus'"),
     Written::Nothing},
    {"unknown letter", {"-C", "sigs", "-x"}, 2, "", usageError("unknown option '-x'"),
     Written::Nothing},
    {"unknown letter combined", {"-qz"}, 2, "", usageError("unknown option '-z'"),
     Written::Nothing},
    {"stray argument", {"-C", "sigs", "now"}, 2, "", usageError("unexpected argument 'now'"),
     Written::Nothing},
    {"argument after the end of options", {"--", "-p"}, 2, "",
     usageError("unexpected argument '-p'"), Written::Nothing},
    {"flag with a value", {"--quiet=1"}, 2, "", usageError("option -q/--quiet takes no value"),
     Written::Nothing},
    {"folder missing", {"-C"}, 2, "", usageError("option -C/--directory needs a value (DIR)"),
     Written::Nothing},
    {"folder empty", {"-C", ""}, 2, "", usageError("the folder of -C/--directory is empty"),
     Written::Nothing},
    {"folder twice", {"-C", "sigs", "-C", "sigs"}, 2, "",
     usageError("option -C/--directory given more than once"), Written::Nothing},
    {"folder does not exist", {"-C", "nowhere"}, 2, "",
     "wrenpick: cannot enter the folder \"nowhere\" of -C/--directory: No such file or "
     "directory\n",
     Written::Nothing},
    {"folder is a file", {"-C", "a-file", "-p"}, 2, "",
     "wrenpick: cannot enter the folder \"a-file\" of -C/--directory: Not a directory\n",
     Written::Nothing},
    {"folder of 100,000 bytes", {"-C", std::string(100000, 'd')}, 2, "",
     "wrenpick: cannot enter the folder \"" + std::string(60, 'd') +
         "...\" of -C/--directory: File name too long\n",
     Written::Nothing},
    {"argument of 100,000 bytes", {std::string(100000, 'a')}, 2, "",
     usageError("unexpected argument '" + std::string(60, 'a') + "...'"), Written::Nothing},
    {"an escape sequence in an argument", {"\x1b]0;title\x07"}, 2, "",
     usageError("unexpected argument '\\x1b]0;title\\x07'"), Written::Nothing},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// while the case names hold blanks, commas and colons. They go through wordsName for that reason,
// and a new case needs a name that still differs afterwards.
INSTANTIATE_TEST_SUITE_P(Cases, WrenpickOptions, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return wren_test::wordsName(testCase.param.name); });

// wrenlist: help and version without a screen (here there is no terminal at all), anything else a
// usage line.
TEST(WrenlistCommandLine, HelpAndVersionNeedNoScreenAndAnythingElseIsAUsageError) {
    struct Case {
        V args;
        int status;
        std::string outStart;
        std::string err;
    };
    const std::string usage = "Usage: wrenlist [-h] [-V]";
    const std::vector<Case> cases = {
        {{"-h"}, 0, usage + "\n", ""},
        {{"--help"}, 0, usage + "\n", ""},
        {{"-V"}, 0, kBanner + "\n", ""},
        {{"--version"}, 0, kBanner + "\n", ""},
        {{"--bogus"}, 2, "", "wrenlist: unknown option '--bogus'. " + usage + "\n"},
        {{"-x"}, 2, "", "wrenlist: unknown option '-x'. " + usage + "\n"},
        {{"SIGS.DB"}, 2, "", "wrenlist: unexpected argument 'SIGS.DB'. " + usage + "\n"},
        {{"-h", "extra"}, 2, "", "wrenlist: unexpected argument 'extra'. " + usage + "\n"},
    };
    // One folder serves all cases, which works because each run must leave it empty.
    wren_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        V argv = {WRENLIST_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        wren_test::RunOptions options;
        options.cwd = dir.path().string();
        options.env = {"TERM=dumb"};  // a screen could not start: help must not try
        const wren_test::RunResult run = wren_test::runProgram(argv, options);
        ASSERT_TRUE(run.exited()) << run.describe();
        EXPECT_EQ(run.status, c.status) << run.describe();
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart);
        // For the error cases outStart is empty, and a prefix of length 0 matches whatever was
        // printed; this check is what demands an empty standard output there.
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing written";
    }
}

// ---- Waiting for Enter: only when a person sees the prompt (standard input and output both
// terminals) and never with --print.

// The syscall a process is blocked in, from /proc: true while it reads its standard input.
bool readingStandardInput(pid_t pid) {
    // The line in /proc starts with the syscall number, followed by the arguments in hex, so a
    // read of descriptor 0 on x86-64 begins with "0 0x0". A wait made through another call, such
    // as poll, would not be recognised.
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fd;
    // A process that is not blocked shows the word "running" instead of a number, and one that has
    // gone leaves nothing to read; both fail the extraction and count as not reading.
    if (!(in >> number >> fd)) return false;
    return number == SYS_read && fd == "0x0";
}

struct TerminalCase {
    const char* name;
    bool inputTerminal;
    bool outputTerminal;
    V args;
    bool waits;
};

// Forks wrenpick for each mix of terminal and pipe, then polls until it has ended or sits in a
// read of standard input. Where it waits on a terminal, Enter must then end it.
TEST(WrenpickWaits, OnlyWhenAPersonSeesThePrompt) {
    const std::vector<TerminalCase> cases = {
        {"both terminals", true, true, {}, true},
        {"both terminals, print", true, true, {"-p"}, false},
        {"input a terminal, output a pipe (a mail client's signature command)", true, false, {},
         false},
        {"input a pipe that never ends, output a terminal", false, true, {}, false},
        {"input and output pipes", false, false, {}, false},
    };
    for (const TerminalCase& c : cases) {
        SCOPED_TRACE(c.name);
        wren_test::TempDir dir;  // no SIGSDB.CFG: a problem that asks for Enter
        int master = -1, slave = -1;
        // The child gets the slave side as its terminal; the test holds the master side, where it
        // reads the screen output and types Enter.
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        int quietInput[2], output[2];
        ASSERT_EQ(pipe(quietInput), 0);  // its writer stays open and silent
        ASSERT_EQ(pipe(output), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            setsid();
            // 120 here and 127 after execv differ from the 1 expected at the end, so a child that
            // never became wrenpick fails the test.
            if (chdir(dir.path().c_str()) != 0) _exit(120);
            dup2(c.inputTerminal ? slave : quietInput[0], 0);
            dup2(c.outputTerminal ? slave : output[1], 1);
            dup2(output[1], 2);
            V args = {WRENPICK_PATH};
            args.insert(args.end(), c.args.begin(), c.args.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(WRENPICK_PATH, argv.data());
            _exit(127);
        }
        close(slave);
        close(output[1]);
        close(quietInput[0]);
        // Both reads in the loop must return at once when there is no output, or the test would
        // hang on a silent child and never look at its state.
        fcntl(master, F_SETFL, O_NONBLOCK);
        fcntl(output[0], F_SETFL, O_NONBLOCK);

        // Until it ends, or (what only a waiting run does) blocks reading its input.
        int status = 0;
        bool ended = false, blockedInRead = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        char buf[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            // The output itself is not checked, only drained, so that a full pipe or terminal
            // buffer cannot stop the child before it reaches its wait or its end.
            while (read(master, buf, sizeof buf) > 0) {
            }
            while (read(output[0], buf, sizeof buf) > 0) {
            }
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            if (readingStandardInput(pid)) {
                blockedInRead = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // If the 20 seconds pass with neither, both flags are false and one of these two checks
        // fails whichever value waits has.
        EXPECT_EQ(blockedInRead, c.waits);
        EXPECT_EQ(ended, !c.waits);
        if (blockedInRead && c.inputTerminal) {
            ASSERT_EQ(write(master, "\r", 1), 1);  // Enter, as a terminal sends it
            for (int i = 0; i < 2000 && !ended; ++i) {
                ended = waitpid(pid, &status, WNOHANG) == pid;
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(ended) << "Enter did not end the wait";
        }
        // A child that has ended was already reaped by waitpid, so its pid must not be used again.
        // One still running is killed and reaped; status then reports a signal, and the check
        // below fails as well.
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        // Each case expects 1, with or without the wait, because the missing config means that no
        // sig was written.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        close(master);
        close(output[0]);
        close(quietInput[1]);
    }
}

}  // namespace
