#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "manager/commands.h"
#include "manager/sig_window.h"
#include "manager/sig_window_openings.h"
#include "manager_harness/sig_app_harness.h"
#include "sigdata/sigdata.h"
#include "tv/app/desktop.h"
#include "tv/editor/memo.h"
#include "tv/widgets/button.h"

namespace wren_test {

// The sig window's buttons in the order of their state letters: Add, Back, Forward, Delete,
// cHoose, Last. A state string shows the letter of an enabled command and '-' for a disabled one.
inline constexpr std::uint16_t kStateCommands[] = {wrenlist::cmSigAdd,     wrenlist::cmSigBack,
                                                   wrenlist::cmSigForward, wrenlist::cmSigDelete,
                                                   wrenlist::cmSigChoose,  wrenlist::cmSigLast};
inline constexpr char kStateLetters[] = "ABFDHL";

// Where the window lies on an 80x25 screen: centred on the desktop (rows 1..23), so its frame
// starts at screen row 4; the memo's text at row 6, the buttons' faces at row 18.
inline constexpr int kWindowTop = 4;
inline constexpr int kMemoTop = kWindowTop + 2;
inline constexpr int kButtonRow = kWindowTop + 14;
// Screen column of the middle of each button's face, by command.
inline int buttonColumn(std::uint16_t command) {
    return 1 + 11 * (command - wrenlist::cmSigAdd) + 5;
}

// The texts of a list of sigs, first to last.
using Sigs = std::vector<std::string>;

// What a test expects of the list, SigCurrent, the memo and the command states.
struct Expected {
    Sigs list;
    std::string current;  // "(none)" when there is no current sig
    std::string memo;
    std::string states;
};

// One action of a scripted use of the window.
enum class Act { OpenAdd, OpenBrowse, Back, Forward, Last, Add, Delete, Choose, Cancel, Type };
struct WindowStep {
    Act act;
    std::string text = {};  // for Type: inserted at the memo's cursor
};

// wrenlist started on SIGS.DB with every location set (or with no active sig location), for tests
// of the sig window. Boxes are answered by the harness (Enter, i.e. "Yes" for the delete
// confirmation, unless answerWith says otherwise).
class SigWindowTest : public SigAppTest {
  protected:
    void startWith(const std::vector<std::string>& sigs, bool withActiveSig = true) {
        writeSigFolder(dir.path(), records(sigs), kEmailInfoLine,
                       withActiveSig ? "ACTIVE.SIG" : "");
        start();
        harness.boxes.clear();
    }

    // The window the opening returns: the one open, a new one, or nullptr when it was refused.
    wrenlist::TSigWindow* openToAdd() {
        return wrenlist::OpenSigWindowToAdd(app->commandContext());
    }
    wrenlist::TSigWindow* openToBrowse() {
        return wrenlist::OpenSigWindowToBrowse(app->commandContext());
    }

    // Runs each step as its button (or the shell's menu command) would.
    void perform(const std::vector<WindowStep>& steps) {
        for (const WindowStep& step : steps) perform(step);
    }
    void perform(const WindowStep& step) {
        switch (step.act) {
            case Act::OpenAdd:
                openToAdd();
                break;
            case Act::OpenBrowse:
                openToBrowse();
                break;
            case Act::Back:
                window().StepBack();
                break;
            case Act::Forward:
                window().StepForward();
                break;
            case Act::Last:
                window().StepToLast();
                break;
            case Act::Add:
                window().AddMemoAsSig();
                break;
            case Act::Delete:
                window().DeleteCurrentSig();
                break;
            case Act::Choose:
                window().ChooseCurrentSig();
                break;
            case Act::Cancel:
                sendToWindow(wrenlist::cmSigCancel);
                break;
            case Act::Type:
                wrenlist::SigMemo->InsertText(step.text, false);
                break;
        }
    }
    // Outside changes, as the shell's commands make them. F9: the random choice, which the window
    // then follows.
    void chooseRandomSig() {
        tv::TEvent event = tv::MakeCommandEvent(wrenlist::cmChooseSig);
        app->HandleEvent(event);
    }
    // Another sig database: the old list is released (and its changes can no longer be undone),
    // the new one read; the window is told after each.
    void switchDatabase(const std::string& name, const std::vector<std::string>& sigs) {
        writeSigs(name, sigs);
        state().SigsDbPath = file(name);
        sigdata::FreeSigs(state());
        sigdata::forgetUndoHistory(state());
        wrenlist::SigCurrentChanged();
        sigdata::LoadSigs(state());
        wrenlist::SigCurrentChanged();
    }
    // A new active sig location, and the commands it enables.
    void setActiveSigLocation() {
        state().ActiveSigPath = file("ACTIVE.SIG");
        tv::TView::EnableCommands({wrenlist::cmChooseSig, wrenlist::cmSigChoose});
        wrenlist::SigCurrentChanged();
    }

    // A command event delivered to the window as its button would deliver it.
    void sendToWindow(std::uint16_t command) {
        tv::TEvent event = tv::MakeCommandEvent(command);
        window().HandleEvent(event);
        app->Idle();  // deletes a closed window
    }

    // The open sig window, found as the openings find it; nullptr when none is open.
    static wrenlist::TSigWindow* openWindow() {
        return dynamic_cast<wrenlist::TSigWindow*>(
            tv::Message(tv::Desktop, tv::evBroadcast, wrenlist::cmSigWindowPing, nullptr));
    }
    wrenlist::TSigWindow& window() {
        wrenlist::TSigWindow* w = openWindow();
        if (!w) throw std::runtime_error("no sig window is open");
        return *w;
    }
    static int windowCount() {
        int n = 0;
        for (tv::TView* v : tv::Desktop->Subviews())
            n += dynamic_cast<wrenlist::TSigWindow*>(v) != nullptr;
        return n;
    }

    // The list from SigHead; a broken Prev link or a wrong SigCount is a failure of its own.
    std::vector<std::string> list() {
        std::vector<std::string> texts;
        const sigdata::TSigNode* prev = nullptr;
        for (const sigdata::TSigNode* n = state().SigHead; n; n = n->Next) {
            EXPECT_EQ(n->Prev, prev) << "Prev link broken at \"" << n->Text << "\"";
            texts.emplace_back(n->Text);
            prev = n;
        }
        EXPECT_EQ(state().SigCount, texts.size()) << "SigCount";
        return texts;
    }
    std::string current() {
        return state().SigCurrent ? std::string(state().SigCurrent->Text) : "(none)";
    }
    static std::string memo() {
        return wrenlist::SigMemo ? std::string(wrenlist::SigMemo->Text()) : "(no memo)";
    }
    static void setMemo(const std::string& text) { wrenlist::SigMemo->SetText(text); }

    // The command states; the buttons, once the program has told them, must show the same.
    std::string states() {
        std::string s;
        for (int i = 0; i < 6; ++i) {
            s += tv::TView::CommandEnabled(kStateCommands[i]) ? kStateLetters[i] : '-';
        }
        if (wrenlist::TSigWindow* w = openWindow()) {
            app->Idle();
            std::string shown;
            for (int i = 0; i < 6; ++i) {
                tv::TButton* b = button(*w, kStateCommands[i]);
                shown += (b && !(b->State & tv::sfDisabled)) ? kStateLetters[i] : '-';
            }
            EXPECT_EQ(shown, s) << "buttons shown differ from the command set";
        }
        return s;
    }
    // What browse mode must show for SigCurrent, with an active sig location set.
    std::string browseStates() {
        const sigdata::TSigNode* c = state().SigCurrent;
        if (!c) return "------";
        return std::string("-") + (c->Prev ? 'B' : '-') + (c->Next ? 'F' : '-') + "DHL";
    }
    static tv::TButton* button(wrenlist::TSigWindow& w, std::uint16_t command) {
        for (tv::TView* v : w.Subviews()) {
            auto* b = dynamic_cast<tv::TButton*>(v);
            if (b && b->Command == command) return b;
        }
        return nullptr;
    }

    // The note at the right of the window's bottom frame line ("12 of 5,000") as the screen
    // shows it; "" for none.
    std::string shownNote() {
        app->Refresh();
        const std::string row = harness.screen().line(kWindowTop + 16);
        const std::string end = " \u2550\u255D", start = "\u2550 ";  // " ═╝", "═ "
        const auto last = row.rfind(end);
        if (last == std::string::npos) return "";
        const auto first = row.rfind(start, last);
        if (first == std::string::npos) return "?" + row;
        return row.substr(first + start.size(), last - first - start.size());
    }

    // The database that SigsDbPath names (relative names lie in the test's directory).
    std::string db() { return wren_test::readBytes(state().SigsDbPath).value_or("(missing)"); }
    // Changes with every rewrite, since a save replaces the file.
    ino_t dbInode() const {
        struct stat st {};
        return ::stat(file("SIGS.DB").c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // Makes the sig at index current, as browsing to it would.
    void makeCurrent(std::size_t index) {
        sigdata::TSigNode* n = state().SigHead;
        while (index-- > 0 && n) n = n->Next;
        state().SigCurrent = n;
    }

    // The whole visible state of the window and the list against what a test expects; the
    // database file must hold the list and SigCount its length.
    void expectWindow(const Expected& e) {
        EXPECT_EQ(list(), e.list);
        EXPECT_EQ(current(), e.current);
        EXPECT_EQ(wren_test::escaped(memo()), wren_test::escaped(e.memo));
        EXPECT_EQ(states(), e.states);
        EXPECT_EQ(wren_test::escaped(db()), wren_test::escaped(records(e.list)));
    }
};

}  // namespace wren_test
