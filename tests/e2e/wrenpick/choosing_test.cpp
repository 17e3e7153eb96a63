/*
 * Runs the wrenpick program as a child process on a temporary folder tree and judges it by its
 * exit status, its output and the ACTIVE.SIG it leaves. The working folders share one SIGS.DB and,
 * while stateSet holds, one state folder, so a --no-repeat run sees what earlier runs recorded. A
 * test writes the database first and then runs the program; the memory file can be looked up only
 * after a --no-repeat run has made it. Tests of a bad memory, or of no place for one, change the
 * files or the environment between runs.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/console_texts.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

// wrenpick's filters and its memory of a round, as a user meets them: the real program, run
// again and again on one folder, two at a time, and on every kind of memory file gone bad.

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using V = std::vector<std::string>;
using wren_test::kConfigFileName;
using wren_test::linesOf;
using wren_test::readBytes;
using wren_test::records;
using wren_test::RunResult;
using wren_test::writeBytes;

// Both folder(), which writes it to EMAIL.INF, and sigOf(), which strips it again, rely on these
// exact bytes.
const std::string kInfo = "A. Writer\r\n";

// The sig an active sig file holds: between the separator and the empty line before the info.
std::string sigOf(const std::string& active) {
    // "-- \r\none\r\n\r\nA. Writer\r\n" loses 5 bytes in front and the 15-byte tail behind, which
    // leaves "one". Text without these parts comes back unchanged, so a malformed file shows up as
    // a sig that no test expects.
    std::string text = active;
    if (text.rfind("-- \r\n", 0) == 0) text.erase(0, 5);
    const std::string tail = "\r\n\r\n" + kInfo;
    // The size test comes first because compare() throws when its start position lies past the
    // end, and the unsigned subtraction would wrap on a text shorter than the tail.
    if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
        text.erase(text.size() - tail.size());
    return text;
}

// GoogleTest makes a new fixture for each test, so the database, the state folder and the active
// sig files never carry over from one test to the next.
class Choosing : public ::testing::Test {
  protected:
    // Only the path of the state folder is set here; the folder itself appears when a --no-repeat
    // run makes it.
    Choosing() {
        folder("sigs");
        state = home.file("state");
    }

    // A working folder whose SIGSDB.CFG names the one database and an active sig file of its own.
    std::string folder(const std::string& name) {
        home.makeDirs(name);
        // The ../ paths lead out of the working folder to the shared database and info file, while
        // ACTIVE.SIG stays inside. Two folders can therefore run at once without overwriting each
        // other's result.
        writeBytes(home.file(name + "/" + kConfigFileName),
                   "../SIGS.DB\r\nACTIVE.SIG\r\n../EMAIL.INF\r\n");
        writeBytes(home.file("EMAIL.INF"), kInfo);
        return home.file(name);
    }

    void writeDatabase(const V& sigs) { writeBytes(home.file("SIGS.DB"), records(sigs)); }

    // With stateSet true, both variables point into the temporary tree, which keeps the runs away
    // from the real user's memory. With it false, only extraEnv is passed on, so a test can decide
    // the state variables alone.
    std::vector<std::string> environment() const {
        std::vector<std::string> env = extraEnv;
        if (!stateSet) return env;
        env.push_back("XDG_STATE_HOME=" + state);
        env.push_back("HOME=" + home.file("home"));
        return env;
    }

    // The working folder selects the configuration, and so the ACTIVE.SIG that is written. This
    // only reads the fixture's members, which lets two threads call it together.
    RunResult run(const V& args, const std::string& where = "sigs") {
        wren_test::RunOptions options;
        options.cwd = home.file(where);
        options.env = environment();
        V argv = {WRENPICK_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        return wren_test::runProgram(argv, options);
    }

    // A missing file gives "(none)", which passes through sigOf() unchanged and matches no sig in
    // these tests.
    std::string activeSig(const std::string& where = "sigs") const {
        return sigOf(readBytes(home.file(where + "/ACTIVE.SIG")).value_or("(none)"));
    }

    // The one memory file of the state folder (there is one database).
    std::string memoryPath() const {
        // The iterator throws if the folder is not there, so a run that saved a memory must come
        // first. Names with a dot are passed over because the lock file beside the memory has the
        // same name plus ".lock".
        for (const auto& e : fs::directory_iterator(state + "/wren")) {
            const std::string name = e.path().filename().string();
            if (name.rfind("no-repeat-", 0) == 0 && name.find('.') == std::string::npos)
                return e.path().string();
        }
        return {};
    }

    // A no-repeat run that must write a sig; its sig, and its standard error in `err`.
    std::string pick(std::string* err = nullptr, const V& more = {}) {
        V args = {"--no-repeat"};
        args.insert(args.end(), more.begin(), more.end());
        const RunResult r = run(args);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. After a failed run the sig returned may be the one from the run before.
        EXPECT_EQ(r.status, 0) << r.describe();
        if (err) *err = r.err;
        return activeSig();
    }

    wren_test::TempDir home;
    std::string state;
    bool stateSet = true;
    std::vector<std::string> extraEnv;
};

TEST_F(Choosing, FiltersWriteOnlySigsThatFit) {
    const V sigs = {"short",
                    "two\r\nlines",
                    std::string(30, 'w'),
                    "a\r\nb\r\nc",
                    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99",  // 10 columns
                    "caf\xc3\xa9 \x80\xff",                                         // 7 columns
                    std::string(1200, 'x')};
    writeDatabase(sigs);
    // Five wide characters take 15 bytes but 10 columns, so they just fit. In the last sig the two
    // bytes that are not UTF-8 count one column each: 5 + 2 = 7. The other three sigs break a
    // limit, by 30 columns, 3 lines or 1200 columns.
    const std::set<std::string> fitting = {"short", "two\r\nlines",
                                           "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99",
                                           "caf\xc3\xa9 \x80\xff"};
    std::set<std::string> written;
    for (int i = 0; i < 40; ++i) {
        const RunResult r = run({"--max-lines=2", "--max-columns=10"});
        ASSERT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(r.err, "");
        const std::string sig = activeSig();
        EXPECT_TRUE(fitting.count(sig)) << "wrote a sig that does not fit: " << sig;
        written.insert(sig);
    }
    // Three of the four, not all, so that an unlucky series of draws does not fail the test.
    EXPECT_GE(written.size(), 3u) << "40 runs drew from the fitting sigs at random";
}

TEST_F(Choosing, WhenNoSigFitsNothingIsWrittenAndTheRunEndsAtOnce) {
    struct Case {
        const char* name;
        V sigs;
        V args;
    };
    // Lone CR and lone LF count as line breaks too: "1\r2\r3\r4" is four lines. In the last case
    // each sig breaks just one limit, 100 columns against 80 and 3 lines against 2, so it passes
    // only if both limits are applied.
    const std::vector<Case> cases = {
        {"all too long", {std::string(100, 'a'), std::string(81, 'b')}, {"--max-columns=80"}},
        {"all too many lines", {"1\r\n2\r\n3", "1\r2\r3\r4"}, {"--max-lines=2"}},
        {"a sig of 1201 bytes", {std::string(1201, 'c')}, {"--max-columns=1200"}},
        {"both limits", {std::string(100, 'a'), "1\n2\n3"}, {"--max-lines=2", "--max-columns=80"}},
    };
    for (const Case& c : cases) {
        // A single sig goes in as bare bytes, not through records().
        writeBytes(home.file("SIGS.DB"), c.sigs.size() == 1 ? c.sigs[0] : records(c.sigs));
        // A known old content shows whether the run touched the file, which mere absence of a new
        // sig would not.
        writeBytes(home.file("sigs/ACTIVE.SIG"), "old");
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = run(c.args);
        // A run that kept drawing in the hope of a fitting sig would never end here; the time
        // limit is far above what one pass over the database takes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << c.name;
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.describe();
        std::string limits;
        // The message repeats the options in the order given, joined by one space: "--max-lines=2
        // --max-columns=80".
        for (const std::string& a : c.args) limits += (limits.empty() ? "" : " ") + a;
        const V out = linesOf(r.out);
        EXPECT_NE(std::find(out.begin(), out.end(),
                            "Wrenpick:- no sig fits " + limits + ", no sig written."),
                  out.end())
            << c.name << ": " << r.describe();
        EXPECT_EQ(readBytes(home.file("sigs/ACTIVE.SIG")), "old") << c.name;
    }
    writeDatabase({"", "", ""});
    const RunResult r = run({"--max-lines=1", "--max-columns=1"});
    EXPECT_EQ(r.status, 0) << "empty sigs fit any limit: " << r.describe();
    EXPECT_EQ(readBytes(home.file("sigs/ACTIVE.SIG")), "-- \r\n\r\n\r\n" + kInfo);
}

TEST_F(Choosing, EverySigOncePerRoundAcrossRuns) {
    const V sigs = {"one", "two", "three", "four", "five"};
    writeDatabase(sigs);
    std::string err;
    std::string last;
    for (int round = 0; round < 4; ++round) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < sigs.size(); ++i) {
            const std::string sig = pick(&err);
            EXPECT_TRUE(seen.insert(sig).second) << "round " << round << " gave " << sig << " twice";
            // The last sig of one round may not open the next, or a user would see it twice
            // running. The first round has nothing before it to compare with.
            if (i == 0 && round > 0) {
                EXPECT_NE(sig, last) << "round " << round << " began with the last sig";
            }
            // The very first pick is left out because no memory exists yet, and that alone brings
            // a warning. From then on, even the change of round must be silent.
            if (round > 0 || i > 0) {
                EXPECT_EQ(err, "") << "round " << round << ", pick " << i;
            }
            last = sig;
        }
        EXPECT_EQ(seen.size(), sigs.size());
    }
    // The memory holds 8 bytes for each sig used in the round, beside a small header.
    EXPECT_LT(fs::file_size(memoryPath()), 8 * sigs.size() + 32 + 4096);
}

TEST_F(Choosing, TheRoundFollowsTheDatabaseBetweenRuns) {
    writeDatabase({"a", "b", "c", "d"});
    const std::string first = pick(), second = pick();
    V unused;
    for (const char* s : {"a", "b", "c", "d"})
        if (s != first && s != second) unused.push_back(s);
    // Also proves that the first two picks differed; if they were the same, three sigs would be
    // left.
    ASSERT_EQ(unused.size(), 2u);
    // One used and one unused sig go, two come in, and the order changes.
    writeDatabase({"new one", second, "new two", unused[0]});
    std::set<std::string> rest;
    for (int i = 0; i < 3; ++i) rest.insert(pick());
    // If "a" and "b" were picked, the new list is "new one", "b", "new two", "c", and the next
    // three picks must be all but "b". The memory thus has to know sigs by their content, since
    // "b" now stands among others in a new order.
    EXPECT_EQ(rest, (std::set<std::string>{"new one", "new two", unused[0]}))
        << "the used sig that is still there must wait for the next round";
}

// Each pick is a whole round here, so the rule against opening a round with the last sig has to
// give way.
TEST_F(Choosing, ADatabaseOfOneSigAlwaysGivesIt) {
    writeDatabase({"only"});
    std::string err;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pick(&err), "only");
        if (i > 0) {
            EXPECT_EQ(err, "");
        }
    }
}

TEST_F(Choosing, TwoRunsAtOnceNeverPickTheSameSigOfARound) {
    // Pairs started together from folders of their own (each with its active sig file) on one
    // database: a whole round of picks, every sig once.
    V sigs;
    for (int i = 0; i < 24; ++i) sigs.push_back("sig " + std::to_string(i));
    writeDatabase(sigs);
    const std::string a = folder("a"), b = folder("b");
    std::multiset<std::string> picked;
    // 12 pairs make 24 picks, exactly one round of the 24 sigs. One pick more would start a new
    // round and repeat a sig rightly.
    for (std::size_t pair = 0; pair < sigs.size() / 2; ++pair) {
        RunResult ra, rb;
        std::thread other([&] { rb = run({"--no-repeat"}, "b"); });
        ra = run({"--no-repeat"}, "a");
        // Both results are read only after the join, as rb is written by the other thread.
        other.join();
        for (const RunResult* r : {&ra, &rb}) {
            ASSERT_EQ(r->status, 0) << r->describe();
            // A run that gave up waiting for the memory may repeat a sig, which would make the
            // count below meaningless.
            EXPECT_EQ(r->err.find("in use"), std::string::npos) << r->describe();
        }
        picked.insert(activeSig("a"));
        picked.insert(activeSig("b"));
    }
    std::set<std::string> distinct(picked.begin(), picked.end());
    EXPECT_EQ(distinct.size(), sigs.size()) << "a sig came twice in one round";
}

TEST_F(Choosing, AMemoryHeldTooLongCostsAMomentAndOneWarning) {
    writeDatabase({"a", "b", "c"});
    pick();
    // Opened without O_CREAT: the pick above must have left the lock file behind. Holding its
    // exclusive lock makes this test stand in for a second wrenpick; closing the descriptor gives
    // it up.
    const int fd = ::open((memoryPath() + ".lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = run({"--no-repeat"});
    const auto took = std::chrono::steady_clock::now() - start;
    ::close(fd);
    EXPECT_EQ(r.status, 0) << r.describe();
    // The run has to finish while the lock is still held, so it may wait for a while but not until
    // the lock is free.
    EXPECT_LT(took, 5s);
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("is in use by another wrenpick; this pick may repeat an earlier one"),
              std::string::npos)
        << r.err;
}

// The warning is only the tail of the line; the test puts the program's name, the option and the
// memory's path in front of it.
struct BadMemory {
    const char* name;
    std::string warning;  // the words of the one line on standard error
    // Spoils the memory file at path, or the state around it.
    std::function<void(const std::string& path)> spoil;
};

TEST_F(Choosing, EveryBadMemoryIsANewRoundOrAPickWithoutMemoryWithOneWarning) {
    const std::string freshRound = "; a new round begins";
    const std::string noMemory = "; this pick may repeat an earlier one";
    // The inner lambda keeps its own copy of the bytes, because it is called after this call's
    // argument is gone.
    auto replaceWith = [](const std::string& bytes) {
        return [bytes](const std::string& path) {
            fs::remove(path);
            writeBytes(path, bytes);
        };
    };
    auto linkTo = [](const std::string& target) {
        return [target](const std::string& path) {
            fs::remove(path);
            fs::create_symlink(target, path);
        };
    };
    const std::vector<BadMemory> cases = {
        {"missing", "does not exist yet" + freshRound,
         [](const std::string& path) { fs::remove(path); }},
        {"empty", "was cut short" + freshRound, replaceWith("")},
        {"foreign", "belongs to another database or program" + freshRound,
         replaceWith("[Desktop Entry]\nName=not a memory\n")},
        {"truncated", "was cut short" + freshRound,
         [](const std::string& path) {
             // Cuts into the end of the file, so the last entry is incomplete but the rest is as
             // it was written.
             fs::resize_file(path, fs::file_size(path) - 3);
         }},
        {"corrupt", "is damaged" + freshRound,
         [](const std::string& path) {
             std::string bytes = readBytes(path).value();
             // Flips one bit and keeps the length, so only a check of the content can notice.
             bytes[bytes.size() - 12] ^= 0x40;
             writeBytes(path, bytes);
         }},
        {"a link to another file", "is not a regular file" + freshRound,
         [victim = home.file("victim")](const std::string& path) {
             // A program that wrote through the link would change this file; the check after the
             // loop shows that it did not.
             writeBytes(victim, "keep me");
             fs::remove(path);
             fs::create_symlink(victim, path);
         }},
        {"a link to /dev/zero", "is not a regular file" + freshRound, linkTo("/dev/zero")},
        {"a FIFO", "is not a regular file" + freshRound,
         [](const std::string& path) {
             fs::remove(path);
             // Opening a FIFO for reading normally blocks until a writer comes, so a run that
             // opened it without care would hang. A failed ASSERT leaves only this lambda, not the
             // test.
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         }},
    };
    for (const BadMemory& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a memory, so the pick that follows makes a good one for spoil
        // to ruin. Links are removed themselves and not followed, which keeps the victim file.
        fs::remove_all(state);
        writeDatabase({"a", "b", "c", "d"});
        const std::string first = pick();
        // Taken before the spoiling, since the "missing" case leaves nothing to find.
        const std::string path = memoryPath();
        c.spoil(path);
        std::string err;
        pick(&err);
        EXPECT_EQ(linesOf(err).size(), 1u) << err;
        EXPECT_NE(err.find("wrenpick: --no-repeat: the memory \"" + path + "\" " + c.warning),
                  std::string::npos)
            << err;
        // The new round was saved in a memory file of its own, and goes on from there.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        // Silence on the second pick shows that the run before it saved a usable memory, and did
        // not merely warn.
        pick(&err);
        EXPECT_EQ(err, "");
    }
    EXPECT_EQ(readBytes(home.file("victim")), "keep me");
}

TEST_F(Choosing, WithoutAPlaceForTheMemoryThePickIsPlainWithOneWarning) {
    writeDatabase({"a", "b"});
    struct Case {
        const char* name;
        std::vector<std::string> env;  // the state variables; "-" unsets one
        std::string warning;
    };
    // A regular file where a folder is needed makes creating the folder fail whatever the user's
    // rights, even for root.
    writeBytes(home.file("a-file"), "not a folder");
    const std::vector<Case> cases = {
        {"the state folder is a file",
         {"XDG_STATE_HOME=" + home.file("a-file")},
         "cannot make the folder \"" + home.file("a-file") + "\" for the memory (Not a directory)"},
        {"HOME unset, no XDG_STATE_HOME", {"-HOME", "-XDG_STATE_HOME"},
         "no folder for the memory: XDG_STATE_HOME and HOME are unset or not absolute paths"},
        {"relative values", {"XDG_STATE_HOME=state", "HOME=home"},
         "no folder for the memory: XDG_STATE_HOME and HOME are unset or not absolute paths"},
        {"empty values", {"XDG_STATE_HOME=", "HOME="},
         "no folder for the memory: XDG_STATE_HOME and HOME are unset or not absolute paths"},
    };
    // From here environment() adds no state variables of its own; the rows below decide them.
    stateSet = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        extraEnv = c.env;
        const RunResult r = run({"--no-repeat"});
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find("wrenpick: --no-repeat: " + c.warning +
                             "; this pick may repeat an earlier one"),
                  std::string::npos)
            << r.err;
        // Either sig will do: without a memory, nothing says which one the earlier cases used.
        const std::string sig = activeSig();
        EXPECT_TRUE(sig == "a" || sig == "b") << sig;
    }
    EXPECT_EQ(readBytes(home.file("a-file")), "not a folder");
}

}  // namespace
