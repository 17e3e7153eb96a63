/*
 * Exercises the linked list of sigs, the texts for run-time stops and the version banner. The list
 * tests make a node, link it behind SigCurrent, unlink it and release it, then read the outcome
 * back with texts(). SigCurrent is shared by these steps: an insert takes its place from it and
 * also moves it to the new sig. The tests of error texts, stop report and banner use no list and
 * compare strings, in part at compile time.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sigdata/stop_report.h"
#include "sigdata_fixture.h"

namespace {

using V = std::vector<std::string>;
using wren_test::writeBytes;

class SigList : public wren_test::SigDataTest {
  protected:
    // The walk does not test for the end of the list, so index must be below the number of sigs.
    // Index 0 gives the head, which is null for an empty list.
    sigdata::TSigNode* nodeAt(int index) {
        auto* n = state().SigHead;
        while (index-- > 0) n = n->Next;
        return n;
    }
    std::string current() const { return state().SigCurrent ? state().SigCurrent->Text : "(none)"; }
};

TEST_F(SigList, InsertGoesDirectlyAfterTheCurrentSig) {
    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "A"));
    EXPECT_EQ(texts(), V{"A"});
    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "C"));
    // The insert of "C" left "C" current. Without this step back to "A" the next sig would go to
    // the end and give A, C, B.
    state().SigCurrent = nodeAt(0);
    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "B"));
    EXPECT_EQ(texts(), (V{"A", "B", "C"}));
    EXPECT_EQ(current(), "B");
    // An overlong text still gets a node, and that node must hold exactly kMaxRecordChars
    // characters.
    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), std::string(1300, 'x')));
    EXPECT_EQ(std::string(state().SigCurrent->Text).size(), sigdata::kMaxRecordChars);
}

TEST_F(SigList, UnlinkMovesTheCurrentSigAsDeletingDoes) {
    struct Case {
        int remove;
        V left;
        std::string current;
    };
    const std::vector<Case> cases = {
        {0, {"B", "C"}, "B"},  // the first: its successor
        {1, {"A", "C"}, "A"},  // in the middle: its predecessor
        {2, {"A", "B"}, "B"},  // the last: its predecessor
    };
    for (const auto& c : cases) {
        setTexts({"A", "B", "C"});
        sigdata::TSigNode* node = nodeAt(c.remove);
        // The sig to be removed is made current, so that unlinking has to pick a new current one.
        state().SigCurrent = node;
        sigdata::unlinkSig(state(), node);
        sigdata::releaseSig(state(), node);
        EXPECT_EQ(texts(), c.left);
        EXPECT_EQ(current(), c.current);
    }
    setTexts({"only"});
    // The pointer is kept in a local because unlinking clears SigHead, and the node must still be
    // released afterwards.
    sigdata::TSigNode* only = state().SigHead;
    sigdata::unlinkSig(state(), only);
    sigdata::releaseSig(state(), only);
    EXPECT_EQ(state().SigHead, nullptr);
    EXPECT_EQ(state().SigCurrent, nullptr);
    EXPECT_EQ(state().SigCount, 0u);
}

// Loaded texts live in the database image, added ones in their own blocks; every mix must be
// released exactly once (LeakSanitizer and ASan check the sanitizer build).
TEST_F(SigList, LoadedAndAddedSigsMixAndAreAllReleased) {
    // The length is given because the text has NULs inside: 2 + 1 + 2 + 1 + 2 = 8 bytes. Without
    // it the string would end after "L1". The last record has no NUL behind it.
    writeBytes("SIGS.DB", std::string("L1\0L2\0L3", 8));
    state().SigsDbPath = "SIGS.DB";
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    // Loading leaves the last sig current, so the list is now L1, L2, L3, added. Removing index 1
    // twice takes out L2 and then L3, while "added" stays current for the next insert.
    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "added"));
    sigdata::TSigNode* loaded = nodeAt(1);
    sigdata::unlinkSig(state(), loaded);
    sigdata::releaseSig(state(), loaded);
    sigdata::TSigNode* padded = nodeAt(1);  // "L3" padded with 26s: a block of its own
    sigdata::unlinkSig(state(), padded);
    sigdata::releaseSig(state(), padded);
    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "reuses a node"));
    EXPECT_EQ(texts(), (V{"L1", "added", "reuses a node"}));
    sigdata::SaveSigs(state());
    // The list is emptied before the second load, so the texts compared below can come only from
    // the saved file.
    sigdata::FreeSigs(state());
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    EXPECT_EQ(texts(), (V{"L1", "added", "reuses a node"}));
}

TEST(IoErrorText, HoldsTheKnownTextsAndUnknownForTheRest) {
    EXPECT_EQ(sigdata::textOfIoError(0), "No error occurred");
    EXPECT_EQ(sigdata::textOfIoError(2), "File could not be found");
    EXPECT_EQ(sigdata::textOfIoError(3), "Path not be found");
    EXPECT_EQ(sigdata::textOfIoError(4), "Too many open files");
    EXPECT_EQ(sigdata::textOfIoError(5), "File access denied");
    EXPECT_EQ(sigdata::textOfIoError(100), "Disk read error");
    EXPECT_EQ(sigdata::textOfIoError(101), "Disk write error");
    EXPECT_EQ(sigdata::textOfIoError(102), "File not assigned");
    EXPECT_EQ(sigdata::textOfIoError(103), "File not open");
    // These codes lie beside the known ones or far outside them, including a negative one, and
    // each must get the fallback text.
    for (int code : {1, 6, 99, 104, 110, 111, 203, -1, 32767})
        EXPECT_EQ(sigdata::textOfIoError(code), "unknown, no message") << code;
    // Read-only, and made before any report.
    static_assert(sigdata::IoErrorText[7] == "unknown, no message");
    // The lookup has to stay usable in a constant expression, or this line no longer compiles.
    static_assert(sigdata::textOfIoError(101) == "Disk write error");
}

TEST(RunTimeStopReport, NamesTheCodesTextWhereTheTableHasOne) {
    struct Case {
        files::RunTimeStop stop;
        const char* line;
    };
    const Case cases[] = {
        {files::RunTimeStop(5, "creating \"A\""),
         "wrenlist: run-time stop 5 (File access denied): creating \"A\"\n"},
        {files::RunTimeStop(101, "writing \"A\""),
         "wrenlist: run-time stop 101 (Disk write error): writing \"A\"\n"},
        // The table has no text for these: the number alone.
        {files::outOfMemoryStop(), "wrenlist: run-time stop 203: out of memory\n"},
        {files::RunTimeStop(7, "x"), "wrenlist: run-time stop 7: x\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        // One call writes the line and returns the stop's code. The stream is new for each case,
        // so no earlier line is mixed in.
        EXPECT_EQ(sigdata::reportRunTimeStop(err, "wrenlist", c.stop), c.stop.code());
        EXPECT_EQ(err.str(), c.line);
    }
}

TEST(Version, TheBannerIsTheVersionLineAndTheNotice) {
    // Building strings makes this a comparison of characters, with exactly one blank between the
    // two parts.
    EXPECT_EQ(std::string(sigdata::kBannerLine),
              std::string(sigdata::kVersionLine) + " " + std::string(sigdata::kMakersNotice));
}

}  // namespace
