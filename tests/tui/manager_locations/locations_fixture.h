#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "manager/commands.h"
#include "manager/locations_window.h"
#include "manager/sig_app.h"
#include "manager/sig_window.h"
#include "manager_harness/sig_app_harness.h"
#include "sigdata/sigdata.h"
#include "tv/app/desktop.h"
#include "tv/backend/headless_backend.h"
#include "tv/core/key_codes.h"
#include "tv/file_dialog/file_dialog.h"
#include "tv/file_dialog/file_dialog_list.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/static_text.h"

namespace wren_test {

// The centre of a view on the screen.
inline tv::TPoint centreOf(const tv::TView& view) {
    return view.MakeGlobal({view.Size.x / 2, view.Size.y / 2});
}

// The button of a dialog with the given title ("O~K~", "Cancel", ...).
inline tv::TButton* buttonOf(tv::TGroup& dialog, const std::string& title) {
    for (tv::TView* v : dialog.Subviews()) {
        auto* b = dynamic_cast<tv::TButton*>(v);
        if (b && b->Title == title) return b;
    }
    return nullptr;
}

// An answer for the harness: a click on the first button of the box in front.
inline void clickFirstButton(tv::HeadlessBackend& b) {
    auto* box = dynamic_cast<tv::TDialog*>(tv::TView::TopView());
    for (tv::TView* v : box ? box->Subviews() : std::vector<tv::TView*>{}) {
        if (auto* button = dynamic_cast<tv::TButton*>(v)) {
            const tv::TPoint p = centreOf(*button);
            b.pushClick(p.x, p.y);
            return;
        }
    }
    b.pushKey(tv::kbEnter);
}

// The open window of each kind, found by its answer to the ping as the program finds it; nullptr
// when none is open.
inline wrenlist::TLocationsWindow* locationsWindow() {
    return dynamic_cast<wrenlist::TLocationsWindow*>(
        tv::Message(tv::Desktop, tv::evBroadcast, wrenlist::cmLocationsPing, nullptr));
}
inline wrenlist::TSigWindow* sigWindow() {
    return dynamic_cast<wrenlist::TSigWindow*>(
        tv::Message(tv::Desktop, tv::evBroadcast, wrenlist::cmSigWindowPing, nullptr));
}

inline tv::TFileDialog* fileDialogInFront() {
    return dynamic_cast<tv::TFileDialog*>(tv::TView::TopView());
}

// Clicks an entry of the list of the file dialog in front, once or (with meDoubleClick) twice.
inline void clickEntry(tv::HeadlessBackend& b, const std::string& name, std::uint8_t flags = 0) {
    tv::TFileDialog* d = fileDialogInFront();
    if (!d) {
        ADD_FAILURE() << "no file dialog\n" << b.dump();
        return;
    }
    const auto& entries = d->FileList->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name != name) continue;
        const int row = static_cast<int>(i) - d->FileList->TopItem;
        const tv::TPoint p = d->FileList->MakeGlobal({2, row});
        b.pushClick(p.x, p.y, flags);
        return;
    }
    ADD_FAILURE() << name << " is not listed\n" << b.dump();
}

// The commands that the location commands enable, in this order.
inline const std::vector<std::uint16_t> kLocationDependentCommands = {
    wrenlist::cmAddSig, wrenlist::cmDeleteSig, wrenlist::cmDisplaySigs, wrenlist::cmChooseSig,
    wrenlist::cmSigChoose};

// A test of the location commands: wrenlist in a fresh directory, its file dialogs worked by
// the harness's steps.
class LocationsTest : public SigAppTest {
  protected:
    LocationsTest() : home_(std::filesystem::canonical(dir.path()).string()) {}

    // The test's directory as the file dialog names it, and the full path of a name in it.
    const std::string& home() const { return home_; }
    std::string path(const std::string& name) const { return home_ + "/" + name; }

    // Start-up; the harness answers its boxes, which are then forgotten.
    wrenlist::TSigApp& start() {
        SigAppTest::start();
        startUpBoxes = harness.boxes.size();
        harness.boxes.clear();
        return *app;
    }
    // Start-up, then the event loop until the steps have run.
    void run() {
        if (!app) start();
        app->Run();
    }

    // Opens a file dialog with the key, types the name over "*.*" and presses Enter.
    void choose(std::uint16_t keyCode, const std::string& name) {
        harness.thenKey(keyCode);
        harness.then([this, name](tv::HeadlessBackend& b) {
            noteFileDialog();
            b.pushText(name);
            b.pushKey(tv::kbEnter);
        });
    }

    // Title, name line and history number of each file dialog that a step found in front.
    struct SeenDialog {
        std::string title;
        std::string name;
        int historyId;
        std::vector<std::string> buttons;
        std::vector<std::string> labels;
    };
    std::vector<SeenDialog> dialogs;

    // Records the file dialog in front (a failure when there is none).
    void noteFileDialog() {
        tv::TFileDialog* d = fileDialogInFront();
        if (!d) {
            ADD_FAILURE() << "no file dialog in front\n" << harness.screen().dump();
            return;
        }
        SeenDialog seen{d->Title, d->FileName->Text(), d->HistoryId, {}, {}};
        for (tv::TView* v : d->Subviews()) {
            if (auto* b = dynamic_cast<tv::TButton*>(v)) seen.buttons.push_back(b->Title);
            if (auto* l = dynamic_cast<tv::TStaticText*>(v)) seen.labels.push_back(l->Text);
        }
        dialogs.push_back(std::move(seen));
    }

    // Which of kLocationDependentCommands are enabled.
    static std::vector<bool> commandStates() {
        std::vector<bool> out;
        for (std::uint16_t c : kLocationDependentCommands) {
            out.push_back(tv::TView::CommandEnabled(c));
        }
        return out;
    }
    std::vector<std::string> sigTexts() {
        std::vector<std::string> out;
        for (sigdata::TSigNode* n = state().SigHead; n; n = n->Next) out.push_back(n->Text);
        return out;
    }
    std::optional<std::string> currentText() {
        if (!state().SigCurrent) return std::nullopt;
        return std::string(state().SigCurrent->Text);
    }

    std::size_t startUpBoxes = 0;

  private:
    std::string home_;
};

}  // namespace wren_test
