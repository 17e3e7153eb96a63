#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sigdata_fixture.h"
#include "support/sig_folder.h"

// Changing a sig in place and taking changes back: every kind of change in sequences, undone one
// at a time back to the start; after another program rewrote the database; and a change whose sig
// is gone.

namespace {

using sigdata::UndoResult;
using wren_test::readBytes;
using wren_test::records;
using wren_test::writeBytes;
using Texts = std::vector<std::string>;

// One change, as the manager makes it: at the sig at index (made current first).
struct Op {
    enum Kind { Add, Delete, Change, Import } kind;
    int index;           // the current sig for the change; -1: none
    Texts texts = {};    // Add, Change: one text; Import: the file's sigs
};

class SigUndo : public wren_test::SigDataTest {
  protected:
    void loadWith(const Texts& texts) {
        writeBytes("SIGS.DB", records(texts));
        state().SigsDbPath = "SIGS.DB";
        ASSERT_TRUE(sigdata::LoadSigs(state()));
    }
    void makeCurrent(int index) {
        state().SigCurrent =
            index < 0 ? nullptr : sigdata::nodeAt(state(), static_cast<std::size_t>(index));
    }
    std::string current() {
        return state().SigCurrent ? std::string(state().SigCurrent->Text) : "(none)";
    }
    void apply(const Op& op) {
        makeCurrent(op.index);
        switch (op.kind) {
            case Op::Add:
                sigdata::AddSig(state(), op.texts.at(0));
                break;
            case Op::Delete:
                sigdata::DeleteSig(state(), state().SigCurrent);
                break;
            case Op::Change:
                sigdata::ChangeSig(state(), state().SigCurrent, op.texts.at(0));
                break;
            case Op::Import:
                sigdata::ApplyImport(state(), records(op.texts));
                break;
        }
    }
    // The file another program wrote, under a new inode as an editor's save makes it.
    void otherProgramWrites(const Texts& texts) {
        writeBytes("SIGS.DB.other", records(texts));
        std::rename("SIGS.DB.other", "SIGS.DB");
    }
};

struct SequenceCase {
    const char* name;
    Texts loaded;
    std::vector<Op> ops;
};

// After each undo the list, and the file, are what they were before the change it took back.
TEST_F(SigUndo, EachUndoPutsBackTheListBeforeItsChange) {
    const Texts abc = {"a", "b", "c"};
    const std::vector<SequenceCase> cases = {
        {"one add", abc, {{Op::Add, 1, {"n"}}}},
        {"add to an empty list", {}, {{Op::Add, -1, {"n"}}}},
        {"delete first, middle, last",
         {"a", "b", "c", "d"},
         {{Op::Delete, 0}, {Op::Delete, 1}, {Op::Delete, 1}}},
        {"delete the only sig", {"a"}, {{Op::Delete, 0}}},
        {"change", abc, {{Op::Change, 1, {"b, better"}}}},
        {"change a sig to the text of another", abc, {{Op::Change, 0, {"c"}}}},
        {"import", abc, {{Op::Import, 0, {"x", "y", "b", "", "z"}}}},
        {"import into an empty list", {}, {{Op::Import, -1, {"x", "y"}}}},
        {"import of nothing new is no change", abc, {{Op::Import, 2, {"a"}}, {Op::Add, 0, {"n"}}}},
        {"every kind, mixed",
         abc,
         {{Op::Add, 2, {"n"}},
          {Op::Import, 0, {"x", "y"}},
          {Op::Change, 1, {"x2"}},
          {Op::Delete, 2},
          {Op::Add, 0, {"b"}},
          {Op::Change, 0, {"a\r\nsecond line"}},
          {Op::Delete, 0}}},
        {"changes of the sigs of an import, then the import",
         {"a"},
         {{Op::Import, 0, {"x", "y", "z"}}, {Op::Delete, 2}, {Op::Change, 1, {"x2"}}}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshState();
        loadWith(c.loaded);
        // The list before each change that made a step (an import of nothing new makes none).
        std::vector<Texts> before;
        for (const Op& op : c.ops) {
            const Texts list = texts();
            const std::size_t steps = sigdata::detail::undoHistory(state()).size();
            apply(op);
            if (sigdata::detail::undoHistory(state()).size() > steps) before.push_back(list);
        }
        while (!before.empty()) {
            SCOPED_TRACE("undo back to " + std::to_string(before.size() - 1) + " changes");
            EXPECT_EQ(sigdata::UndoLastChange(state()), UndoResult::Undone);
            EXPECT_EQ(texts(), before.back());
            EXPECT_EQ(readBytes("SIGS.DB").value_or("?"), records(before.back()));
            before.pop_back();
        }
        EXPECT_EQ(sigdata::UndoLastChange(state()), UndoResult::Nothing);
        EXPECT_FALSE(sigdata::canUndo(state()));
        EXPECT_TRUE(debris().empty());
    }
    EXPECT_EQ(events, std::vector<std::string>{});
}

struct ShownCase {
    const char* name;
    Texts loaded;
    Op op;
    std::string current;  // after the undo: the sig put back, or the neighbour of the one taken out
};

TEST_F(SigUndo, TheSigPutBackOrTheNeighbourBecomesCurrent) {
    const Texts abcd = {"a", "b", "c", "d"};
    const std::vector<ShownCase> cases = {
        {"add in the middle: the sig before", abcd, {Op::Add, 1, {"n"}}, "b"},
        {"add at the front of the list", abcd, {Op::Add, -1, {"n"}}, "a"},
        {"delete: the sig put back", abcd, {Op::Delete, 2}, "c"},
        {"delete the first: the sig put back", abcd, {Op::Delete, 0}, "a"},
        {"change: the sig with its old text", abcd, {Op::Change, 3, {"d2"}}, "d"},
        {"import: the sig before the imported ones", abcd, {Op::Import, 1, {"x", "y"}}, "b"},
        {"import at the front: the sig after them", abcd, {Op::Import, -1, {"x", "y"}}, "a"},
        {"the only sig added: none", {}, {Op::Add, -1, {"n"}}, "(none)"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshState();
        loadWith(c.loaded);
        apply(c.op);
        ASSERT_EQ(sigdata::UndoLastChange(state()), UndoResult::Undone);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(texts(), c.loaded);
        // The position is kept with the list: the note "12 of 5,000" must agree with a walk.
        std::size_t walked = 0;
        for (auto* n = state().SigHead; n && n != state().SigCurrent; n = n->Next) ++walked;
        EXPECT_EQ(sigdata::currentIndex(state()), walked);
    }
}

struct OutsideCase {
    const char* name;
    Texts loaded;
    Op op;
    Texts outside;  // what the other program wrote after the change was saved
    UndoResult result;
    Texts after;    // the list, and the file, after the undo
};

TEST_F(SigUndo, AfterAnotherProgramsSaveTheChangeIsFoundByItsText) {
    const Texts abc = {"a", "b", "c"};
    const std::vector<OutsideCase> cases = {
        {"add, a sig put in front", abc, {Op::Add, 1, {"n"}}, {"z", "a", "b", "n", "c"},
         UndoResult::Undone, {"z", "a", "b", "c"}},
        {"add, the sig moved", abc, {Op::Add, 1, {"n"}}, {"n", "a", "b", "c"}, UndoResult::Undone,
         abc},
        {"add, the sig deleted outside", abc, {Op::Add, 1, {"n"}}, {"a", "b", "c"},
         UndoResult::Gone, abc},
        {"delete, a sig added at the end", abc, {Op::Delete, 1}, {"a", "c", "z"},
         UndoResult::Undone, {"a", "b", "c", "z"}},
        {"change, a sig put in front", abc, {Op::Change, 1, {"b2"}}, {"z", "a", "b2", "c"},
         UndoResult::Undone, {"z", "a", "b", "c"}},
        {"change, the changed sig changed again outside", abc, {Op::Change, 1, {"b2"}},
         {"a", "b3", "c"}, UndoResult::Gone, {"a", "b3", "c"}},
        {"import, a sig put in front", abc, {Op::Import, 2, {"x", "y"}},
         {"z", "a", "b", "c", "x", "y"}, UndoResult::Undone, {"z", "a", "b", "c"}},
        {"import, one of them deleted outside", abc, {Op::Import, 2, {"x", "y"}},
         {"a", "y", "b", "c"}, UndoResult::Undone, abc},
        {"import, all of them deleted outside", abc, {Op::Import, 2, {"x", "y"}}, abc,
         UndoResult::Gone, abc},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshState();
        events.clear();
        loadWith(c.loaded);
        apply(c.op);
        otherProgramWrites(c.outside);
        EXPECT_EQ(sigdata::UndoLastChange(state()), c.result);
        EXPECT_EQ(texts(), c.after);
        EXPECT_EQ(readBytes("SIGS.DB").value_or("?"), records(c.after));
        // The reload is reported either way; a change that is gone has a box of its own too.
        EXPECT_EQ(events, std::vector<std::string>{"reloaded"});
        EXPECT_FALSE(sigdata::canUndo(state()));
    }
}

TEST_F(SigUndo, AChangeIsSavedOnceAndAfterAnOutsideSaveFindsItsSigByTheOldText) {
    loadWith({"a", "b", "c"});
    makeCurrent(1);
    EXPECT_FALSE(sigdata::ChangeSig(state(), state().SigCurrent, "b\r\nnew line"));
    EXPECT_EQ(texts(), (Texts{"a", "b\r\nnew line", "c"}));
    EXPECT_EQ(current(), "b\r\nnew line");
    EXPECT_EQ(readBytes("SIGS.DB"), records({"a", "b\r\nnew line", "c"}));

    // Another program puts a sig in front: the change lands on the sig with the old text.
    makeCurrent(2);
    otherProgramWrites({"z", "a", "b\r\nnew line", "c"});
    EXPECT_TRUE(sigdata::ChangeSig(state(), state().SigCurrent, "c, changed"));
    EXPECT_EQ(texts(), (Texts{"z", "a", "b\r\nnew line", "c, changed"}));
    EXPECT_EQ(current(), "c, changed");
    EXPECT_EQ(events, std::vector<std::string>{"reloaded"});

    // The old text is gone outside: what the user typed is kept, as a new sig at the end, and
    // an undo takes that out again.
    events.clear();
    makeCurrent(0);
    otherProgramWrites({"a", "c, changed"});
    EXPECT_TRUE(sigdata::ChangeSig(state(), state().SigCurrent, "z, changed"));
    EXPECT_EQ(texts(), (Texts{"a", "c, changed", "z, changed"}));
    EXPECT_EQ(sigdata::UndoLastChange(state()), UndoResult::Undone);
    EXPECT_EQ(texts(), (Texts{"a", "c, changed"}));
}

TEST_F(SigUndo, AnotherDatabaseForgetsTheChangesAndSoDoesTheEnd) {
    loadWith({"a"});
    makeCurrent(0);
    sigdata::AddSig(state(), "b");
    ASSERT_TRUE(sigdata::canUndo(state()));
    sigdata::forgetUndoHistory(state());
    EXPECT_FALSE(sigdata::canUndo(state()));
    EXPECT_EQ(sigdata::detail::undoHistory(state()).capacity(), 0u);
}

}  // namespace
