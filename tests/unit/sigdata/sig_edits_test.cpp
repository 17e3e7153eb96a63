/*
 * Checks that adding, deleting or importing a sig works on the newest database on disk, even when
 * another program has rewritten it since the load. A test loads a known list, lets otherProgram
 * change SIGS.DB, then makes an edit that has to notice the change, reload, apply itself and save.
 * The results are compared in memory, in the bytes of the file and in the events the fixture
 * gathers. The load must come before the outside change, because it fixes the version that the
 * first edit compares the file with.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "sigdata_fixture.h"
#include "support/sig_folder.h"
#include "support/sys_call_faults.h"

namespace {

using wren_test::readBytes;
using wren_test::records;
using wren_test::writeBytes;
using Texts = std::vector<std::string>;

// How another program rewrote the database between this program's load and its save.
enum class Outside { Nothing, Renamed, InPlace, InPlaceSameSize, Removed };

class SigEdits : public wren_test::SigDataTest {
  protected:
    // Loads SIGS.DB holding `texts` and makes the sig at `current` current (-1: none).
    void loadWith(const Texts& texts, int current) {
        writeBytes("SIGS.DB", records(texts));
        state().SigsDbPath = "SIGS.DB";
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(sigdata::LoadSigs(state()));
        state().SigCurrent = nullptr;
        // With -1 the loop body never runs and SigCurrent stays null; an index past the end of the
        // list leaves it null too.
        sigdata::TSigNode* node = state().SigHead;
        for (int i = 0; node && i <= current; ++i, node = node->Next)
            if (i == current) state().SigCurrent = node;
    }

    static void otherProgram(Outside how, const Texts& texts) {
        switch (how) {
            case Outside::Nothing:
                break;
            case Outside::Renamed:
                // The rename puts another inode under the name SIGS.DB, so this kind of change can
                // be noticed even when the new contents have the same size as the old.
                writeBytes("SIGS.DB.other", records(texts));
                std::rename("SIGS.DB.other", "SIGS.DB");
                break;
            case Outside::InPlace:
                writeBytes("SIGS.DB", records(texts));
                break;
            case Outside::InPlaceSameSize: {
                // Within one clock tick only the nanoseconds can tell the versions apart.
                struct stat st {};
                ::stat("SIGS.DB", &st);
                writeBytes("SIGS.DB", records(texts));
                // Restores the old times, with the modification time moved on by one nanosecond.
                // Size and, but for a carry, whole seconds then match the loaded version, so a
                // check that compares only those would miss the rewrite.
                struct timespec times[2] = {st.st_atim, st.st_mtim};
                // A tv_nsec of 1000000000 is out of range, so the step carries into the seconds: 7
                // s and 999999999 ns becomes 8 s and 0 ns.
                if (++times[1].tv_nsec == 1000000000) times[1] = {st.st_mtim.tv_sec + 1, 0};
                ::utimensat(AT_FDCWD, "SIGS.DB", times, 0);
                break;
            }
            case Outside::Removed:
                std::remove("SIGS.DB");
                break;
        }
    }

    // Finds the first node with this text, or gives null. The node still belongs to the list, so
    // the pointer must not be kept once the list may have been freed.
    sigdata::TSigNode* nodeWith(const std::string& text) {
        for (sigdata::TSigNode* n = state().SigHead; n; n = n->Next)
            if (text == n->Text) return n;
        return nullptr;
    }
};

// The rows are filled in by position, so a new or moved field means changing every row.
struct EditCase {
    const char* name;
    Texts loaded;
    int current;
    Outside how;
    // Not used when `how` is Nothing or Removed, since otherProgram then writes no records.
    Texts outside;
    std::optional<std::string> add;  // else: delete the current sig
    Texts expected;                  // the list, and the file
    std::string expectedCurrent;
    // Expected return value of the edit; it also decides whether exactly one "reloaded" event or
    // none must have arrived.
    bool reloaded;
};

// The current sig is found again by its text, not its position or its node. With b current in a,
// b, c and the file now a, b, c, x, adding n gives a, b, n, c, x. If b is gone from the file, n
// goes to the end; if b is there twice, n follows the first one. Deleting a sig that is already
// gone removes nothing else.
TEST_F(SigEdits, AChangeIsMadeOnTheListAnotherProgramSaved) {
    const Texts abc = {"a", "b", "c"};
    const std::vector<EditCase> cases = {
        {"add, file as loaded",
         abc,
         1,
         Outside::Nothing,
         {},
         "n",
         {"a", "b", "n", "c"},
         "n",
         false},
        {"add, a sig added outside",
         abc,
         1,
         Outside::Renamed,
         {"a", "b", "c", "x"},
         "n",
         {"a", "b", "n", "c", "x"},
         "n",
         true},
        {"add, current sig deleted outside: at the end",
         abc,
         1,
         Outside::InPlace,
         {"a", "c"},
         "n",
         {"a", "c", "n"},
         "n",
         true},
        {"add, same size, new file",
         abc,
         0,
         Outside::Renamed,
         {"x", "b", "c"},
         "n",
         {"x", "b", "c", "n"},
         "n",
         true},
        {"add, the first of equal texts",
         abc,
         1,
         Outside::Renamed,
         {"b", "a", "b"},
         "n",
         {"b", "n", "a", "b"},
         "n",
         true},
        {"add, same size in place, a nanosecond later",
         abc,
         1,
         Outside::InPlaceSameSize,
         {"a", "x", "c"},
         "n",
         {"a", "x", "c", "n"},
         "n",
         true},
        {"add to an empty list", {}, -1, Outside::InPlace, {"x"}, "n", {"x", "n"}, "n", true},
        {"add, file removed outside: the list is saved",
         abc,
         2,
         Outside::Removed,
         {},
         "n",
         {"a", "b", "c", "n"},
         "n",
         false},
        {"delete, file as loaded",
         abc,
         1,
         Outside::Nothing,
         {},
         std::nullopt,
         {"a", "c"},
         "a",
         false},
        {"delete, a sig added outside",
         abc,
         1,
         Outside::Renamed,
         {"a", "b", "c", "x"},
         std::nullopt,
         {"a", "c", "x"},
         "a",
         true},
        {"delete, already deleted outside",
         abc,
         1,
         Outside::InPlace,
         {"c", "a"},
         std::nullopt,
         {"c", "a"},
         "a",
         true},
        {"delete the only sig, moved outside",
         {"b"},
         0,
         Outside::InPlace,
         {"x", "b", "y"},
         std::nullopt,
         {"x", "y"},
         "x",
         true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without the list the row before it left behind.
        sigdata::FreeSigs(state());
        loadWith(c.loaded, c.current);
        otherProgram(c.how, c.outside);
        // Drops whatever the loading reported, so that the last check sees only events of the edit
        // itself.
        events.clear();
        // Both calls return whether the list was reloaded, not whether the save succeeded.
        const bool reloaded = c.add ? sigdata::AddSig(state(), *c.add)
                                    : sigdata::DeleteSig(state(), state().SigCurrent);
        EXPECT_EQ(reloaded, c.reloaded);
        EXPECT_EQ(texts(), c.expected);
        EXPECT_EQ(state().SigCurrent ? std::string(state().SigCurrent->Text) : "(none)",
                  c.expectedCurrent);
        // The file must match the list even in the row where it had been removed: the save creates
        // it again.
        EXPECT_EQ(readBytes("SIGS.DB"), records(c.expected));
        EXPECT_EQ(events, c.reloaded ? Texts{"reloaded"} : Texts{});
    }
}

// The program's own saves are not another program's: only a change from outside reloads, also
// after many saves in a row, and the caller sees the list before the save.
TEST_F(SigEdits, OwnSavesAreRememberedAndOnlyAnOutsideChangeReloads) {
    loadWith({"a"}, 0);
    std::vector<bool> seen;
    // Runs inside each edit, once the list has changed and before the file is written. Equal bytes
    // at this point would mean that the call came too early or too late, so the check pins down
    // both sides.
    auto note = [&](bool reloaded) {
        seen.push_back(reloaded);
        EXPECT_NE(readBytes("SIGS.DB"), records(texts())) << "told after the save";
    };
    // Five saves in a row, each of which changes the file; if one were not remembered, the next
    // call would report a reload.
    for (int i = 0; i < 5; ++i) sigdata::AddSig(state(), "own " + std::to_string(i), note);
    sigdata::DeleteSig(state(), nodeWith("own 2"), note);
    // Five additions and one deletion make six calls of the callback.
    EXPECT_EQ(seen, std::vector<bool>(6, false));
    EXPECT_EQ(events, Texts{});

    otherProgram(Outside::Renamed, {"other"});
    // "own 4" is not in the file the other program wrote, so "mine" has no sig to follow and goes
    // after "other".
    state().SigCurrent = nodeWith("own 4");
    sigdata::AddSig(state(), "mine", note);
    EXPECT_EQ(seen.back(), true);
    EXPECT_EQ(texts(), (Texts{"other", "mine"}));
    sigdata::AddSig(state(), "again", note);
    EXPECT_EQ(seen.back(), false) << "the save after a reload is remembered too";
    EXPECT_EQ(readBytes("SIGS.DB"), records({"other", "mine", "again"}));
    EXPECT_EQ(events, Texts{"reloaded"});
}

// A save that fails after a reload keeps the merged list in memory; the next save writes it.
TEST_F(SigEdits, AFailedSaveAfterAReloadKeepsTheMergedList) {
    loadWith({"a"}, 0);
    otherProgram(Outside::Renamed, {"a", "x"});
    {
        // The faults last only for this block, so the AddSig further down can write again.
        wren_test::SysCallFaults faults;
        faults.writeFailsAt = 1;
        // True although the save fails: the result speaks of the reload alone.
        EXPECT_TRUE(sigdata::AddSig(state(), "n"));
    }
    // The order counts: the failed save is reported before the reload is.
    EXPECT_EQ(events, (Texts{"io 101", "reloaded"}));
    EXPECT_EQ(texts(), (Texts{"a", "n", "x"}));
    EXPECT_EQ(readBytes("SIGS.DB"), records({"a", "x"}));

    events.clear();
    // The file still holds the a, x that was read by the reload, so it does not count as changed.
    // A second reload here would throw away "n", which so far exists only in memory.
    EXPECT_FALSE(sigdata::AddSig(state(), "m"));
    EXPECT_EQ(events, Texts{});
    EXPECT_EQ(readBytes("SIGS.DB"), records({"a", "n", "m", "x"}));
}

// An import is one change too: its sigs go onto the list another program saved.
TEST_F(SigEdits, AnImportLandsOnTheListAnotherProgramSaved) {
    // With "a" current, the imported sig belongs between "a" and "b", while the "x" from outside
    // stays last.
    loadWith({"a", "b"}, 0);
    otherProgram(Outside::Renamed, {"a", "b", "x"});
    writeBytes("IMPORT.TXT", "imported one");
    ASSERT_TRUE(sigdata::importSigFile(state(), "IMPORT.TXT").has_value());
    EXPECT_EQ(texts(), (Texts{"a", "imported one", "b", "x"}));
    EXPECT_EQ(readBytes("SIGS.DB"), records(texts()));
    EXPECT_EQ(events, Texts{"reloaded"});
}

}  // namespace
