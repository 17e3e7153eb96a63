// Changes that a failed save left in memory only: every later save writes them, a reload of
// another program's save keeps every one of them, and a copy that finds another wrenlist saving
// keeps its change unsaved instead of waiting or overwriting.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sigdata/locked_save.h"
#include "sigdata_fixture.h"
#include "support/sig_folder.h"
#include "support/sys_call_faults.h"

namespace {

using wren_test::readBytes;
using wren_test::records;
using wren_test::writeBytes;
using Texts = std::vector<std::string>;

// One thing the user or another program does.
struct Step {
    // The kind decides how run reads texts: Add and Delete take only its first element, Import and
    // Outside take the whole list, and SaveAgain ignores it.
    enum Kind { Add, Delete, Import, Outside, SaveAgain } kind;
    Texts texts;         // Add: the text; Delete: the sig's text; Import, Outside: the sigs
    bool fails = false;  // every write of this step fails (a full disk)
};

// One row of the table below. The rows are brace-initialized by position, so the order of the
// fields must not change without changing the rows.
struct UnsavedCase {
    const char* name;
    Texts loaded;  // the last one is current
    std::vector<Step> steps;
    Texts expected;  // the list, and then the file
    Texts events;
};

// Plays the steps of a case against the fixture's state. A step checks nothing itself; the tests
// look at the list, the file and the recorded events afterwards.
class UnsavedChanges : public wren_test::SigDataTest {
  protected:
    // The faults object is local to the call, so a failure lasts for one step and the next step
    // starts with a fresh one.
    void run(const Step& step) {
        wren_test::SysCallFaults faults;
        if (step.fails) faults.writeFailsAt = 1;
        switch (step.kind) {
            case Step::Add:
                sigdata::addSig(state(), step.texts.at(0));
                break;
            case Step::Delete:
                // Steps name a sig by its text, so the node is looked up first. A text that is not
                // in the list makes the step do nothing.
                if (sigdata::TSigNode* node = sigdata::findSigText(state(), step.texts.at(0)))
                    sigdata::deleteSig(state(), node);
                break;
            // The braces are needed because quotations is initialized here, and the jump to a
            // later case label may not pass over that.
            case Step::Import: {
                std::string quotations;
                // A "%" line stands before, between and after the sigs: {"p", "q"} becomes
                // "%\np\n%\nq\n%\n".
                for (const auto& t : step.texts) quotations += t + "\n%\n";
                writeBytes("IMPORT.TXT", "%\n" + quotations);
                sigdata::importSigFile(state(), "IMPORT.TXT");
                break;
            }
            case Step::Outside:
                // The new database is written under another name and renamed over SIGS.DB, so the
                // file is replaced in one step. The state under test is not told; it can find out
                // only when it next looks at the file.
                writeBytes("SIGS.DB.other", records(step.texts));
                std::rename("SIGS.DB.other", "SIGS.DB");
                break;
            case Step::SaveAgain:
                // Saves without making a new change, so whatever reaches the file was already
                // waiting in the list.
                sigdata::saveUnsavedList(state());
                break;
        }
    }
};

// Plays each row in a state of its own, then asks that list and file agree, that nothing is left
// unsaved, and that just the expected reports came.
TEST_F(UnsavedChanges, EveryLaterSaveWritesThemAndAReloadKeepsThemAll) {
    // One entry, from the step that fails. The later step that saves successfully must report
    // nothing.
    const Texts io = {"io 101"};
    // The rows also pin the order after a merge. With "a" loaded, x and y unsaved and {"a", "o"}
    // saved outside, adding z gives a, x, y, z, o: the sigs added here stay behind "a" and the
    // other program's follow. In the last row p is both unsaved here and in the outside file, and
    // it must appear once, at the outside file's place.
    const std::vector<UnsavedCase> cases = {
        {"a failed add is written by the next add",
         {"a"},
         {{Step::Add, {"x"}, true}, {Step::Add, {"y"}}},
         {"a", "x", "y"},
         io},
        {"a failed import is saved by importing the same file again",
         {"a"},
         {{Step::Import, {"p", "q"}, true}, {Step::Import, {"p", "q"}}},
         {"a", "p", "q"},
         io},
        {"a failed add is saved with the next delete",
         {"a", "b"},
         {{Step::Add, {"x"}, true}, {Step::Delete, {"a"}}},
         {"b", "x"},
         io},
        {"a failed add is saved by saving again",
         {"a"},
         {{Step::Add, {"x"}, true}, {Step::SaveAgain, {}}},
         {"a", "x"},
         io},
        {"two failed adds survive another program's save",
         {"a"},
         {{Step::Add, {"x"}, true},
          {Step::Add, {"y"}, true},
          {Step::Outside, {"a", "o"}},
          {Step::Add, {"z"}}},
         {"a", "x", "y", "z", "o"},
         {"io 101", "io 101", "reloaded"}},
        {"a failed delete survives another program's save",
         {"a", "b", "c"},
         {{Step::Delete, {"b"}, true}, {Step::Outside, {"a", "b", "c", "o"}}, {Step::Add, {"z"}}},
         {"a", "z", "c", "o"},
         {"io 101", "reloaded"}},
        {"a failed import survives another program's save",
         {"a"},
         {{Step::Import, {"p", "q"}, true}, {Step::Outside, {"a", "o"}}, {Step::Add, {"z"}}},
         {"a", "p", "q", "z", "o"},
         {"io 101", "reloaded"}},
        {"a failed import then another program's save of the same sigs: saved once each",
         {"a"},
         {{Step::Import, {"p", "q"}, true},
          {Step::Outside, {"a", "p", "o"}},
          {Step::Import, {"p", "q"}}},
         {"a", "q", "p", "o"},
         {"io 101", "reloaded"}},
    };
    for (const UnsavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is shared by all rows, but the state is not, so unsaved changes of one row
        // can't leak into the next.
        freshState();
        writeBytes("SIGS.DB", records(c.loaded));
        state().SigsDbPath = "SIGS.DB";
        ASSERT_TRUE(sigdata::LoadSigs(state()));
        // The events belong to the fixture and outlive freshState. Clearing them after the load
        // leaves just what the steps report.
        events.clear();
        for (const Step& step : c.steps) run(step);
        EXPECT_EQ(texts(), c.expected);
        EXPECT_EQ(readBytes("SIGS.DB"), records(c.expected));
        EXPECT_FALSE(sigdata::listHasUnsavedChanges(state()));
        EXPECT_EQ(events, c.events);
        // A failed save must clean up its temporary file just as a successful one does.
        EXPECT_EQ(debris(), Texts{});
    }
}

// Follows the unsaved mark through its life: absent after a load, set by a failed add, still set
// after a second failure, and gone once the list is told to forget it.
TEST_F(UnsavedChanges, AreKnownUntilASaveSucceeds) {
    writeBytes("SIGS.DB", records({"a"}));
    state().SigsDbPath = "SIGS.DB";
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    EXPECT_FALSE(sigdata::listHasUnsavedChanges(state()));
    run({Step::Add, {"x"}, true});
    EXPECT_TRUE(sigdata::listHasUnsavedChanges(state()));
    run({Step::SaveAgain, {}, true});
    EXPECT_TRUE(sigdata::listHasUnsavedChanges(state())) << "a save that failed again";
    // Two failed saves have left the old database as it was, byte for byte.
    EXPECT_EQ(readBytes("SIGS.DB"), records({"a"}));
    sigdata::forgetUnsavedList(state());
    EXPECT_FALSE(sigdata::listHasUnsavedChanges(state()));
}

// Another wrenlist copy holds the lock of the database's folder (here: the test, through a
// descriptor of its own) for longer than a save waits.
class OtherCopySaving : public wren_test::SigDataTest {
  protected:
    // A short wait lets the save give up quickly, since the lock is held by the same thread that
    // calls it and can't be freed meanwhile.
    OtherCopySaving() { state().options.saveLockWait = std::chrono::milliseconds(50); }
    // Frees the lock even when a failed assertion ends the test before its own call of release.
    ~OtherCopySaving() override { release(); }
    // A flock lock belongs to the open file description, so this separate open conflicts with the
    // save's lock although both are in one process. LOCK_NB makes the call fail rather than hang
    // if the folder is already locked.
    void hold() {
        folder_ = ::open(".", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(folder_, 0);
        ASSERT_EQ(::flock(folder_, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the one descriptor of this open gives up its lock. Setting it to -1 lets the
    // destructor call release again without closing a number that may since belong to another
    // file.
    void release() {
        if (folder_ >= 0) ::close(folder_);
        folder_ = -1;
    }

  private:
    int folder_ = -1;
};

TEST_F(OtherCopySaving, TheChangeIsKeptUnsavedAndWrittenOnceTheLockIsFree) {
    writeBytes("SIGS.DB", records({"a"}));
    state().SigsDbPath = "SIGS.DB";
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    hold();
    sigdata::addSig(state(), "x");
    // A busy folder has its own report, with no "io" event beside it.
    EXPECT_EQ(events, Texts{"busy the sig database"});
    EXPECT_EQ(texts(), (Texts{"a", "x"}));
    EXPECT_EQ(readBytes("SIGS.DB"), records({"a"}));
    EXPECT_TRUE(sigdata::listHasUnsavedChanges(state()));

    // The other copy saved meanwhile: its sigs and the unsaved one both land.
    writeBytes("SIGS.DB.other", records({"a", "o"}));
    std::rename("SIGS.DB.other", "SIGS.DB");
    release();
    events.clear();
    // The next add saves again, finds the replaced file and merges: x, left over from the busy
    // save, goes out together with y, and o comes in behind them.
    sigdata::addSig(state(), "y");
    EXPECT_EQ(texts(), (Texts{"a", "x", "y", "o"}));
    EXPECT_EQ(readBytes("SIGS.DB"), records(texts()));
    EXPECT_EQ(events, Texts{"reloaded"});
    EXPECT_FALSE(sigdata::listHasUnsavedChanges(state()));
}

TEST_F(OtherCopySaving, SigsdbCfgIsNotWrittenEither) {
    writeBytes(sigdata::kConfigFileName, "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
    static_cast<void>(sigdata::ReadConfig(state()));
    hold();
    // The result tells a busy folder from other failures, and the new location takes effect in
    // memory although the file keeps the old one.
    const sigdata::LocationResult busy =
        sigdata::setLocation(state(), sigdata::FileRole::EmailInfo, "OTHER.INF");
    EXPECT_TRUE(busy.busy);
    EXPECT_FALSE(busy.saved);
    EXPECT_EQ(state().EmailInfoPath, "OTHER.INF");
    EXPECT_EQ(readBytes(sigdata::kConfigFileName), "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
    EXPECT_EQ(events, Texts{"busy SIGSDB.CFG"});
    EXPECT_TRUE(sigdata::locationsHaveUnsavedChanges(state()));
    release();
    // No new change is needed: the location kept in memory is written now, and the other two lines
    // stay as they were.
    EXPECT_TRUE(sigdata::saveUnsavedLocations(state()));
    EXPECT_EQ(readBytes(sigdata::kConfigFileName), "SIGS.DB\r\nACTIVE.SIG\r\nOTHER.INF\r\n");
}

// A SIGSDB.CFG that another program wrote since it was read here is read again, and only this
// program's own location changes are made on it.
TEST_F(UnsavedChanges, SigsdbCfgChangedOutsideKeepsTheOtherProgramsLocations) {
    const std::string original = "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n";
    struct Case {
        const char* name;
        std::string outside;  // empty: no change outside
        bool firstFails;      // a first change, of the active sig file, fails to save
        std::string expected;
        Texts events;
    };
    // The three lines are the database, the active sig file and the e-mail info. A line changed
    // here wins over the outside file, and a line not changed here follows it. In the last row
    // OTHER.DB comes from outside, while MINE.SIG, whose save had failed, and NEW.INF are this
    // program's.
    const std::vector<Case> cases = {
        {"no change outside", "", false, "SIGS.DB\r\nACTIVE.SIG\r\nNEW.INF\r\n", {}},
        {"the active sig file changed outside",
         "SIGS.DB\r\nOTHER.SIG\r\nEMAIL.INF\r\n",
         false,
         "SIGS.DB\r\nOTHER.SIG\r\nNEW.INF\r\n",
         {"config reloaded"}},
        {"the same location changed outside: this change wins",
         "SIGS.DB\r\nACTIVE.SIG\r\nTHEIRS.INF\r\n",
         false,
         "SIGS.DB\r\nACTIVE.SIG\r\nNEW.INF\r\n",
         {"config reloaded"}},
        {"an unsaved change survives another program's save",
         "OTHER.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n",
         true,
         "OTHER.DB\r\nMINE.SIG\r\nNEW.INF\r\n",
         {"io 101", "config reloaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshState();
        writeBytes(sigdata::kConfigFileName, original);
        static_cast<void>(sigdata::ReadConfig(state()));
        events.clear();
        // The block ends the fault before the second setLocation, which has to succeed. The failed
        // change comes before the outside one, so it has to survive the file being read again.
        if (c.firstFails) {
            wren_test::SysCallFaults faults;
            faults.writeFailsAt = 1;
            EXPECT_FALSE(
                sigdata::setLocation(state(), sigdata::FileRole::ActiveSig, "MINE.SIG").saved);
        }
        if (!c.outside.empty()) {
            writeBytes("SIGSDB.CFG.other", c.outside);
            std::rename("SIGSDB.CFG.other", sigdata::kConfigFileName);
        }
        const sigdata::LocationResult result =
            sigdata::setLocation(state(), sigdata::FileRole::EmailInfo, "NEW.INF");
        EXPECT_TRUE(result.saved);
        EXPECT_EQ(readBytes(sigdata::kConfigFileName), c.expected);
        EXPECT_EQ(events, c.events);
        // The paths in memory must match the file too. Each is followed by "|", to compare with
        // the expected text once its line ends are turned into the same sign.
        EXPECT_EQ(
            state().SigsDbPath + "|" + state().ActiveSigPath + "|" + state().EmailInfoPath + "|",
            [&] {
                std::string paths = c.expected;
                // Each pass removes one "\r\n", so the search from the start ends:
                // "SIGS.DB\r\nACTIVE.SIG\r\nNEW.INF\r\n" becomes "SIGS.DB|ACTIVE.SIG|NEW.INF|".
                for (std::size_t at; (at = paths.find("\r\n")) != std::string::npos;)
                    paths.replace(at, 2, "|");
                return paths;
            }());
        EXPECT_FALSE(sigdata::locationsHaveUnsavedChanges(state()));
    }
}

// While the list holds unsaved changes, the database location is kept: they belong to the
// database open here.
TEST_F(UnsavedChanges, AnUnsavedListKeepsItsDatabaseLocation) {
    writeBytes(sigdata::kConfigFileName, "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
    static_cast<void>(sigdata::ReadConfig(state()));
    writeBytes("SIGS.DB", records({"a"}));
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    // This failed add is what pins the location. In the table above the list had no unsaved
    // changes, and there OTHER.DB was taken over.
    run({Step::Add, {"x"}, true});
    writeBytes("SIGSDB.CFG.other", "OTHER.DB\r\nOTHER.SIG\r\nEMAIL.INF\r\n");
    std::rename("SIGSDB.CFG.other", sigdata::kConfigFileName);
    const sigdata::LocationResult result =
        sigdata::setLocation(state(), sigdata::FileRole::EmailInfo, "NEW.INF");
    // The flag tells the caller that the file named other locations. Just the database line is
    // held back: OTHER.SIG is still taken from outside and NEW.INF from here.
    EXPECT_TRUE(result.otherLocations);
    EXPECT_EQ(readBytes(sigdata::kConfigFileName), "SIGS.DB\r\nOTHER.SIG\r\nNEW.INF\r\n");
    EXPECT_EQ(state().SigsDbPath, "SIGS.DB");
}

}  // namespace
