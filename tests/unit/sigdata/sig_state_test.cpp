// Two sig states side by side: each holds its own list, unsaved changes and undo history, and
// what a change keeps for later (its redo on a reload, its undo step) works on the state it was
// made in, whichever state is used in between.

#include <gtest/gtest.h>

#include <cstdio>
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

class SigStates : public wren_test::SigDataTest {
  protected:
    SigStates() {
        writeBytes("ONE.DB", records({"a"}));
        writeBytes("TWO.DB", records({"b"}));
        state().SigsDbPath = "ONE.DB";
        other.SigsDbPath = "TWO.DB";
        EXPECT_TRUE(sigdata::LoadSigs(state()));
        EXPECT_TRUE(sigdata::LoadSigs(other));
    }

    static Texts textsOf(const sigdata::SigState& s) {
        Texts out;
        for (const sigdata::TSigNode* n = s.SigHead; n; n = n->Next) out.emplace_back(n->Text);
        return out;
    }

    sigdata::SigState other;  // silent: no reports of its own
};

TEST_F(SigStates, AnUnsavedChangeIsMadeAgainOnItsOwnStatesReload) {
    {
        wren_test::SysCallFaults faults;
        faults.writeFailsAt = 1;  // a full disk: "x" stays unsaved in the first state
        sigdata::AddSig(state(), "x");
    }
    EXPECT_EQ(events, Texts{"io 101"});
    EXPECT_TRUE(sigdata::ListHasUnsavedChanges(state()));
    sigdata::AddSig(other, "y");
    EXPECT_FALSE(sigdata::ListHasUnsavedChanges(other));

    // Another program saved the first database meanwhile: its reload makes "x" again, there only.
    writeBytes("ONE.DB.new", records({"a", "o"}));
    ASSERT_EQ(std::rename("ONE.DB.new", "ONE.DB"), 0);
    events.clear();
    EXPECT_TRUE(sigdata::SaveUnsavedList(state()));
    EXPECT_EQ(events, Texts{"reloaded"});
    EXPECT_EQ(texts(), (Texts{"a", "x", "o"}));
    EXPECT_EQ(readBytes("ONE.DB"), records({"a", "x", "o"}));
    EXPECT_EQ(textsOf(other), (Texts{"b", "y"}));
    EXPECT_EQ(readBytes("TWO.DB"), records({"b", "y"}));
    EXPECT_EQ(other.SigCount, 2u);
}

TEST_F(SigStates, EachUndoTakesBackAChangeOfItsOwnState) {
    sigdata::AddSig(state(), "x");
    sigdata::AddSig(other, "y");
    sigdata::DeleteSig(other, other.SigHead);  // "b"

    EXPECT_EQ(sigdata::UndoLastChange(state()), sigdata::UndoResult::Undone);
    EXPECT_EQ(texts(), Texts{"a"});
    EXPECT_EQ(readBytes("ONE.DB"), records({"a"}));
    EXPECT_FALSE(sigdata::canUndo(state()));
    EXPECT_EQ(textsOf(other), Texts{"y"});

    EXPECT_EQ(sigdata::UndoLastChange(other), sigdata::UndoResult::Undone);
    EXPECT_EQ(textsOf(other), (Texts{"b", "y"}));
    EXPECT_EQ(sigdata::UndoLastChange(other), sigdata::UndoResult::Undone);
    EXPECT_EQ(textsOf(other), Texts{"b"});
    EXPECT_EQ(readBytes("TWO.DB"), records({"b"}));
    EXPECT_EQ(texts(), Texts{"a"});
    EXPECT_EQ(events, Texts{});
}

}  // namespace
