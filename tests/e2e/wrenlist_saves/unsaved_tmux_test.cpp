// wrenlist in tmux where a save cannot be made at once: two copies saving at the same moment,
// SIGSDB.CFG changed by the other copy, a save that failed (the fault tests' shim) and then Alt+X,
// a signal or a closed terminal, and another copy holding the save lock.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "saves_fixture.h"
#include "support/child_process.h"
#include "support/sig_folder.h"

namespace {

using namespace wren_test;

const std::vector<std::string> kSaveFailedBox = {"ERROR:101", "Disk write error"};
const std::vector<std::string> kUnsavedBox = {"Your changes are not saved.",
                                              "Try to save them again?"};
const std::vector<std::string> kBusyBox = {"Another wrenlist is saving"};

// A file of `count` quotations of about 200 bytes, each starting with `tag`.
std::vector<std::string> writeQuotations(const std::string& path, const std::string& tag,
                                         int count) {
    std::vector<std::string> sigs;
    std::string bytes = "%\n";
    for (int i = 0; i < count; ++i) {
        std::string sig =
            tag + " " + std::to_string(i) + " " + std::string(190, static_cast<char>('a' + i % 26));
        bytes += sig + "\n%\n";
        sigs.push_back(std::move(sig));
    }
    writeBytes(path, bytes);
    return sigs;
}

class UnsavedInTmux : public SavesInTmux {
  protected:
    // wrenlist with its stderr kept in err.txt, after the lines of `environment`.
    std::string keepingStderr(const std::string& environment, const std::string& status) {
        return scriptNotingStatus(file("run.sh"), environment,
                                  std::string(WRENLIST_PATH) + " 2>" + file("err.txt"), status);
    }
    // The first rename below the folder fails once with ENOSPC: the first save of the run.
    std::string firstSaveFails(const std::string& status) {
        return keepingStderr(
            shimEnvironment(dir.path(),
                            "WREN_FAULT_CALL=rename WREN_FAULT_AT=1 WREN_FAULT_ERRNO=28"),
            status);
    }
    // Adds "kept" while its save fails, and closes the error box.
    static void addWhoseSaveFails(TmuxSession& t) {
        openToAdd(t);
        addSig(t, "kept");
        ASSERT_TRUE(t.waitFor(kSaveFailedBox)) << t.screen();
        t.keys("Enter");
        ASSERT_TRUE(t.waitFor({"Changes not saved"})) << t.screen();
    }
};

// The two copies' Enters reach them at the same moment, and the import's
// check and save of each are one step under the lock: both imports land, whichever saves first.
TEST_F(UnsavedInTmux, TwoCopiesImportingAtTheSameMomentLoseNothing) {
    constexpr int kRounds = 20;
    constexpr int kSigs = 50000;
    const std::vector<std::string> fromA = writeQuotations(file("A.TXT"), "A", kSigs);
    const std::vector<std::string> fromB = writeQuotations(file("B.TXT"), "B", kSigs);
    const std::string question = "Import 50,000 sigs from";
    const std::string reloaded = "another program: it was reloaded";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeBytes(file("SIGS.DB"), records({"first"}));
        TmuxSession a(dir.path(), command("a.txt"));
        TmuxSession b(a, TmuxSession::setupIn(dir.path()), command("b.txt"));
        for (auto [t, name] : {std::pair{&a, "A.TXT"}, std::pair{&b, "B.TXT"}}) {
            ASSERT_TRUE(t->waitFor({"Alt-X Exit"})) << t->screen();
            t->keys("M-s m");
            ASSERT_TRUE(t->waitFor({"Import Sigs From File"})) << t->screen();
            t->text(name);
            t->keys("Enter");
            // Each asks first; nothing is saved until Import is pressed.
            ASSERT_TRUE(t->waitFor({question}, 30)) << t->screen();
        }
        // Both Imports by one command of the tmux server: written to the two terminals back to
        // back, well within a millisecond.
        a.keysTogether(b, "Enter");
        // The copy that saved second says that it reloaded the other's save (one box, answered).
        bool sawReload = false;
        ASSERT_TRUE(wren_test::poll(
            30,
            [&] {
                bool box = false;
                for (TmuxSession* t : {&a, &b}) {
                    const std::string screen = t->screen();
                    if (screen.find(reloaded) != std::string::npos) {
                        box = sawReload = true;
                        t->keys("Enter");
                    }
                    if (screen.find(question) != std::string::npos) box = true;
                }
                return sawReload && !box &&
                       recordsOf(readBytes(file("SIGS.DB")).value_or("")).size() == 1u + 2 * kSigs;
            }))
            << a.screen() << b.screen();
        const std::vector<std::string> sigs = recordsOf(readBytes(file("SIGS.DB")).value_or(""));
        ASSERT_EQ(sigs.size(), 1u + 2 * kSigs) << "a copy's import was lost";
        const std::set<std::string> saved(sigs.begin(), sigs.end());
        for (const auto* from : {&fromA, &fromB})
            for (const std::string& sig : *from) ASSERT_EQ(saved.count(sig), 1u) << sig;
        for (TmuxSession* t : {&a, &b}) t->keys("M-x");
        EXPECT_EQ(wren_test::waitForStatus(file("a.txt")), "0\n");
        EXPECT_EQ(wren_test::waitForStatus(file("b.txt")), "0\n");
        std::remove(file("a.txt").c_str());
        std::remove(file("b.txt").c_str());
    }
}

// Another copy's change of SIGSDB.CFG (here F5) survives this copy's F4: the file is read again and
// only F4's location set on it.
TEST_F(UnsavedInTmux, TwoCopiesChangingLocationsKeepBothChanges) {
    writeBytes(file("OTHER.INF"), "Other Writer\r\n");
    TmuxSession a(dir.path(), command("a.txt"));
    TmuxSession b(dir.path(), command("b.txt"));
    ASSERT_TRUE(a.waitFor({"Alt-X Exit"})) << a.screen();
    ASSERT_TRUE(b.waitFor({"Alt-X Exit"})) << b.screen();

    a.keys("F5");
    ASSERT_TRUE(a.waitFor({"Select E-mail Info File"})) << a.screen();
    a.text("OTHER.INF");
    a.keys("Enter");
    ASSERT_TRUE(wren_test::poll(10, [&] {
        return readBytes(file(kConfigFileName)).value_or("").find("OTHER.INF\r\n") !=
               std::string::npos;
    }));

    b.keys("F4");
    ASSERT_TRUE(b.waitFor({"Select Active Sig File"})) << b.screen();
    b.text("OTHER.SIG");
    b.keys("Enter");
    ASSERT_TRUE(b.waitFor({"SIGSDB.CFG was changed by another"})) << b.screen();
    const std::string config = readBytes(file(kConfigFileName)).value_or("");
    EXPECT_NE(config.find("OTHER.SIG\r\n"), std::string::npos) << escaped(config);
    EXPECT_NE(config.find("OTHER.INF\r\n"), std::string::npos) << escaped(config);
    EXPECT_EQ(config.rfind("SIGS.DB\r\n", 0), 0u) << escaped(config);
    b.keys("Enter");
    // B now writes the e-mail info file that A chose.
    b.keys("F9");
    EXPECT_EQ(wren_test::waitForBytes(file("OTHER.SIG"), "-- \r\nfirst\r\n\r\nOther Writer\r\n"),
              "-- \r\nfirst\r\n\r\nOther Writer\r\n");
    a.keys("M-x");
    b.keys("M-x");
    EXPECT_EQ(wren_test::waitForStatus(file("a.txt")), "0\n");
    EXPECT_EQ(wren_test::waitForStatus(file("b.txt")), "0\n");
}

// After a failed save, Alt+X asks: Yes saves again and leaves, No leaves without, Cancel stays.
TEST_F(UnsavedInTmux, AltXWithAChangeNotSavedAsksFirst) {
    struct Case {
        const char* name;
        std::string answers;  // keys for the box, one press each time it shows
        std::vector<std::string> database;
    };
    const std::vector<Case> cases = {
        {"Yes saves again and leaves", "y", {"first", "kept"}},
        {"Enter is Yes", "Enter", {"first", "kept"}},
        {"No leaves without saving", "n", {"first"}},
        {"Cancel stays; Yes then saves", "Escape y", {"first", "kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("SIGS.DB"), records({"first"}));
        std::remove(file("status.txt").c_str());
        TmuxSession t(dir.path(), firstSaveFails("status.txt"));
        addWhoseSaveFails(t);
        EXPECT_EQ(database(), escaped(records({"first"})));
        std::istringstream answers(c.answers);
        for (std::string answer; answers >> answer;) {
            t.keys("M-x");
            ASSERT_TRUE(t.waitFor(kUnsavedBox)) << t.screen();
            t.keys(answer);
            ASSERT_TRUE(t.waitForGone(kUnsavedBox)) << t.screen();
        }
        EXPECT_EQ(wren_test::waitForStatus(file("status.txt")), "0\n");
        EXPECT_EQ(database(), escaped(records(c.database)));
        EXPECT_EQ(debris(), std::vector<std::string>{});
    }
}

// A signal or a closed terminal after a failed save: no box can be shown, so the program makes
// one more save before it ends by the signal, and says on stderr how it went.
TEST_F(UnsavedInTmux, ASignalOrAClosedTerminalSavesOnceMoreBeforeTheEnd) {
    struct Case {
        const char* name;
        int signal;  // 0: the terminal is closed
        std::string status;
    };
    const std::vector<Case> cases = {
        {"SIGTERM", SIGTERM, "143\n"},
        {"SIGINT", SIGINT, "130\n"},
        {"SIGHUP", SIGHUP, "129\n"},
        {"the terminal closed", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("SIGS.DB"), records({"first"}));
        std::remove(file("status.txt").c_str());
        std::remove(file("err.txt").c_str());
        {
            TmuxSession t(dir.path(), firstSaveFails("status.txt"));
            addWhoseSaveFails(t);
            const pid_t program = t.programPid();
            ASSERT_GT(program, 0);
            if (c.signal != 0) {
                ASSERT_EQ(kill(program, c.signal), 0);
                EXPECT_EQ(wren_test::waitForStatus(file("status.txt")), c.status);
            }
            // Otherwise the session and its server end here: the terminal is gone.
        }
        EXPECT_TRUE(wren_test::poll(10, [&] {
            return readBytes(file("err.txt")).value_or("").find("\n") != std::string::npos;
        }));
        EXPECT_EQ(database(), escaped(records({"first", "kept"})));
        EXPECT_NE(readBytes(file("err.txt")).value_or("").find("were saved now"), std::string::npos)
            << readBytes(file("err.txt")).value_or("(no stderr)");
        EXPECT_EQ(debris(), std::vector<std::string>{});
    }
}

// Another copy holds the save lock of the folder for longer than a save waits: the change stands
// in memory, unsaved, and is written by the next save once the lock is free. wrenpick never
// waits for that lock.
TEST_F(UnsavedInTmux, ACopyThatFindsAnotherSavingKeepsTheChange) {
    const int lock = ::open(dir.path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    wren_test::RunOptions options;
    options.cwd = dir.path().string();
    const wren_test::RunResult pick = wren_test::runProgram({WRENPICK_PATH}, options);
    EXPECT_EQ(pick.status, 0) << pick.describe();
    EXPECT_NE(readBytes(file("ACTIVE.SIG")).value_or("").find("first"), std::string::npos);

    TmuxSession t(dir.path(), command("status.txt"));
    openToAdd(t);
    addSig(t, "waiting");
    ASSERT_TRUE(t.waitFor(kBusyBox)) << t.screen();
    EXPECT_TRUE(t.waitFor({"the sig database: your change"})) << t.screen();
    EXPECT_EQ(database(), escaped(records({"first"})));
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor({"Changes not saved"})) << t.screen();

    ::close(lock);
    // The focus is back on the memo after Add sig.
    addSig(t, "free");
    EXPECT_TRUE(databaseBecomes({"first", "waiting", "free"})) << database();
    EXPECT_TRUE(t.waitForGone({"Changes not saved"})) << t.screen();
    t.keys("M-x");
    EXPECT_EQ(wren_test::waitForStatus(file("status.txt")), "0\n");
}

}  // namespace
