/*
 * Each step draws one of 17 actions, carries it out on the program and on a small model, then has
 * check compare the two. The model is a vector and an index where the program keeps linked nodes,
 * so a mistake in relinking shows as a difference. Adds, deletes and saved edits push the earlier
 * list on a stack, and the undo action pops it. Some actions return early when the present state
 * rules them out, which skips the comparison for that step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sig_window_fixture.h"

// Seeded random sequences of button presses, openings, changes of the shown sig, undos and outside
// changes. After every step: the list matches a model of it and the database file matches the
// list; in browse mode Back is enabled exactly when SigCurrent has a Prev, Forward exactly when it
// has a Next, and the memo shows SigCurrent; no button is enabled without a node to act on.

namespace wren_test {
namespace {

using namespace wrenlist;

class RandomUse : public SigWindowTest, public ::testing::WithParamInterface<unsigned> {
  protected:
    // The list as the window's rules say it must be.
    struct Model {
        Sigs sigs;
        std::optional<std::size_t> current;
    };
    // A change that Undo Last Change can take back: the list before it, and where the undo leaves
    // SigCurrent (on the sig put back, or on the neighbour of the one taken out).
    struct Undoable {
        Sigs before;
        std::optional<std::size_t> currentAfterUndo;
    };
    // Needs the list as it was before the change: call it before touching model.sigs, or pass a
    // copy made earlier.
    void changed(const Sigs& before, std::optional<std::size_t> currentAfterUndo) {
        undoable.push_back({before, currentAfterUndo});
    }

    std::string newText() {
        const int n = counter_++;
        // Some sigs of several lines, some empty.
        switch (n % 5) {
            case 0:
                return "";
            case 1:
                return "line " + std::to_string(n) + "\r\nsecond line";
            default:
                return "sig " + std::to_string(n);
        }
    }

    void press(std::uint16_t command) {
        // A button presses only while its command is enabled.
        if (tv::TView::CommandEnabled(command)) sendToWindow(command);
    }

    void step(std::mt19937& rng) {
        const bool open = openWindow() != nullptr;
        const bool adding = tv::TView::CommandEnabled(cmSigAdd);
        const std::size_t n = model.sigs.size();
        switch (std::uniform_int_distribution<int>(0, 16)(rng)) {
            case 0:
                trace("open to add");
                openToAdd();
                break;
            case 1:
                trace("open to browse");
                openToBrowse();
                model.current = n ? std::optional<std::size_t>(0) : std::nullopt;
                break;
            case 2:
            case 3:
                if (!open || !adding) return;
                {
                    const std::string text = newText();
                    trace("add \"" + text + "\"");
                    setMemo(text);
                    press(cmSigAdd);
                    // The new sig goes right after the current one, or to the front without one.
                    // With index 1 current in a list of three, it lands at 2 and the old third sig
                    // moves to 3.
                    const std::size_t at = model.current ? *model.current + 1 : 0;
                    const Sigs before = model.sigs;
                    model.sigs.insert(model.sigs.begin() + static_cast<long>(at), text);
                    model.current = at;
                    // Undoing the add makes the sig before the new one current, index 1 for one
                    // added at 2. At the front there is none before it, so the old first sig is
                    // expected, if any.
                    changed(before, at > 0 ? std::optional<std::size_t>(at - 1)
                                    : before.empty() ? std::nullopt
                                                     : std::optional<std::size_t>(0));
                }
                break;
            case 4:
                if (!open) return;
                trace("back");
                // The command state must be read before the press, which may change it. Were Back
                // enabled at index 0, the index would wrap to a huge value and fail the comparison
                // in check.
                if (tv::TView::CommandEnabled(cmSigBack)) {
                    ASSERT_TRUE(model.current) << history_;
                    --*model.current;
                }
                press(cmSigBack);
                break;
            case 5:
            case 6:
                if (!open) return;
                trace("forward");
                if (tv::TView::CommandEnabled(cmSigForward)) {
                    ASSERT_TRUE(model.current) << history_;
                    ++*model.current;
                }
                press(cmSigForward);
                break;
            case 7:
                if (!open) return;
                trace("last");
                // Last is enabled only with a current sig, as check asserts, so n is at least 1
                // here.
                if (tv::TView::CommandEnabled(cmSigLast)) model.current = n - 1;
                press(cmSigLast);
                break;
            case 8:
                if (!open) return;
                {
                    // Two draws in three say yes. The Esc must be queued before the press, since
                    // the confirmation box is answered during it; with nothing queued the harness
                    // answers Enter, which means yes.
                    const bool yes = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
                    trace(yes ? "delete, yes" : "delete, no");
                    if (!tv::TView::CommandEnabled(cmSigDelete)) return;
                    ASSERT_TRUE(model.current) << history_;
                    if (!yes) harness.answerWith(tv::kbEsc);
                    if (yes) {
                        const std::size_t at = *model.current;
                        changed(model.sigs, at);
                        model.sigs.erase(model.sigs.begin() + static_cast<long>(at));
                        if (model.sigs.empty()) {
                            model.current.reset();
                        } else {
                            // The sig before the deleted one becomes current. Deleting index 0
                            // keeps 0, now the former second sig.
                            model.current = at > 0 ? at - 1 : 0;
                        }
                    }
                    press(cmSigDelete);
                }
                break;
            case 9:
                if (!open) return;
                trace("choose");
                press(cmSigChoose);
                break;
            case 10:
                // The shell's F9, while its command is enabled.
                if (!tv::TView::CommandEnabled(cmChooseSig)) return;
                trace("F9");
                chooseRandomSig();
                // The program picks at random, so the model adopts the result; check still holds
                // the list, buttons and memo to it.
                model.current = indexOfCurrent();
                break;
            case 11: {
                Sigs fresh;
                const int count = std::uniform_int_distribution<int>(0, 3)(rng);
                for (int i = 0; i < count; ++i) fresh.push_back(newText());
                const std::string name = "DB" + std::to_string(databases_++);
                trace("database " + name + " of " + std::to_string(count));
                switchDatabase(name, fresh);
                // switchDatabase forgets the program's undo history. An entry left here would make
                // the undo action expect an enabled command.
                undoable.clear();
                model.sigs = fresh;
                model.current =
                    fresh.empty() ? std::nullopt : std::optional<std::size_t>(fresh.size() - 1);
                break;
            }
            case 12:
                trace("active sig location");
                // The model has no part in this; check reads the location from the state. It also
                // enables the commands that F9 and Choose depend on.
                setActiveSigLocation();
                break;
            case 13:
                if (!open) return;
                trace("cancel");
                press(cmSigCancel);
                break;
            case 14:
            case 15:
                // Sigs > Save Changed Sig after an edit of the shown sig; an edit back to the same
                // text has nothing to save.
                if (!open || adding || !model.current) return;
                {
                    const std::string text = newText();
                    trace("change to \"" + text + "\"");
                    setMemo(text);
                    app->Idle();
                    // The two can be equal only when both are empty, since other generated texts
                    // do not repeat.
                    const bool differs = model.sigs[*model.current] != text;
                    ASSERT_EQ(tv::TView::CommandEnabled(cmSaveChangedSig), differs) << history_;
                    if (differs) {
                        changed(model.sigs, model.current);
                        model.sigs[*model.current] = text;
                    }
                    tv::TEvent event = tv::MakeCommandEvent(cmSaveChangedSig);
                    app->HandleEvent(event);
                }
                break;
            case 16: {
                // Sigs > Undo Last Change, while it is enabled.
                app->Idle();
                // Asserted before the early return, so an undo command left enabled with nothing
                // to undo is caught too.
                ASSERT_EQ(tv::TView::CommandEnabled(cmUndoChange), !undoable.empty()) << history_;
                if (undoable.empty()) return;
                trace("undo");
                tv::TEvent event = tv::MakeCommandEvent(cmUndoChange);
                app->HandleEvent(event);
                model.sigs = undoable.back().before;
                model.current = undoable.back().currentAfterUndo;
                undoable.pop_back();
                break;
            }
        }
        check();
    }

    // Compares node addresses, not texts, since several sigs may be empty. A SigCurrent that is
    // null or not on the list gives nullopt.
    std::optional<std::size_t> indexOfCurrent() const {
        std::size_t i = 0;
        for (const sigdata::TSigNode* p = state().SigHead; p; p = p->Next, ++i) {
            if (p == state().SigCurrent) return i;
        }
        return std::nullopt;
    }

    void check() {
        ASSERT_EQ(list(), model.sigs) << history_;
        ASSERT_EQ(indexOfCurrent(), model.current) << history_;
        ASSERT_EQ(db(), records(model.sigs)) << history_;
        TSigWindow* w = openWindow();
        if (!w) return;
        const sigdata::TSigNode* c = state().SigCurrent;
        const std::string s = states();
        const bool choose = s[4] == 'H';
        // The frame shows the position in browse mode only (the lists here stay below 1,000).
        const std::string note = s[0] != 'A' && c ? std::to_string(*model.current + 1) + " of " +
                                                        std::to_string(model.sigs.size())
                                                  : "";
        ASSERT_EQ(w->FrameNote(), note) << history_;
        if (s[0] == 'A') {
            // In add mode Back, Forward, Delete and Choose must be off. Last may be on, provided
            // there is a current sig.
            ASSERT_EQ(s.substr(1, 4), "----") << history_;
            if (s[5] == 'L') {
                ASSERT_NE(c, nullptr) << history_;
            }
            return;
        }
        // browseStates takes an active sig location for granted, so its Choose letter is left out
        // below and Choose is checked against the real location.
        const bool withChoose = c && !state().ActiveSigPath.empty();
        ASSERT_EQ(s.substr(0, 4), browseStates().substr(0, 4)) << history_;
        ASSERT_EQ(choose, withChoose) << history_;
        ASSERT_EQ(s[5] == 'L', c != nullptr) << history_;
        if (c) {
            ASSERT_EQ(memo(), std::string(c->Text)) << history_;
        }
    }

    void trace(const std::string& what) { history_ += "\n  " + what; }

    Model model;
    std::vector<Undoable> undoable;

  private:
    int counter_ = 0;
    int databases_ = 0;
    std::string history_ = "steps:";
};

TEST_P(RandomUse, KeepsTheListTheFileAndTheButtonsInStep) {
    std::mt19937 rng(GetParam());
    // Even seeds start with an active sig location, odd ones without: ten runs of each.
    const bool withActiveSig = GetParam() % 2 == 0;
    model.sigs = {"first", "second", "third"};
    model.current = 2;
    startWith(model.sigs, withActiveSig);
    // A failed assertion returns only from the function it is in, so the loop must ask; further
    // steps would run on a model already out of step.
    for (int i = 0; i < 150 && !HasFatalFailure(); ++i) step(rng);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, ::testing::Range(1u, 21u), [](const auto& testCase) {
    return "Seed" + std::to_string(testCase.param);
});

}  // namespace
}  // namespace wren_test
