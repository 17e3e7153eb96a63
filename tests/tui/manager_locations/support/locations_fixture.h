#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/commands.h"
#include "manager/sig_app.h"
#include "sigdata/sigdata.h"
#include "support/temp_dir.h"
#include "tv/backend/headless_backend.h"
#include "tv/button.h"
#include "tv/dialog.h"
#include "tv/file_dialog.h"
#include "tv/file_dialog_list.h"
#include "tv/history_list.h"
#include "tv/input_line.h"
#include "tv/key_codes.h"
#include "tv/static_text.h"

namespace locations_test {

// A message box as it was shown: its title, its raw text and its text area row by row (blanks
// at either end and empty rows left out).
struct ShownBox {
    std::string title;
    std::string text;
    std::vector<std::string> lines;
};

// The modal message box in front, or nullptr.
inline tv::TStaticText* messageBoxInFront(tv::TDialog*& box) {
    box = dynamic_cast<tv::TDialog*>(tv::TView::TopView());
    if (!box || dynamic_cast<tv::TFileDialog*>(box)) return nullptr;
    for (tv::TView* v : box->Subviews()) {
        if (auto* text = dynamic_cast<tv::TStaticText*>(v)) return text;
    }
    return nullptr;
}

inline std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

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

// Drives wrenlist on the headless screen. Whenever the program waits for input with none left, a
// message box in front is recorded and answered (Enter, or a click on its first button); otherwise
// the next step runs. With no steps left the backend ends the innermost loop (cmQuit in the event
// loop, cmCancel in a dialog).
class Driver {
  public:
    Driver() : backend_(tv::HeadlessBackend::Install(80, 25)) {
        backend_->setIdleHook([this](tv::HeadlessBackend& b) { onIdle(b); });
    }
    ~Driver() { backend_->setIdleHook({}); }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    tv::HeadlessBackend& screen() { return *backend_; }

    void then(std::function<void(tv::HeadlessBackend&)> step) { steps_.push_back(std::move(step)); }
    void thenKey(std::uint16_t keyCode, std::uint8_t shift = 0) {
        then([keyCode, shift](tv::HeadlessBackend& b) { b.pushKey(keyCode, shift); });
    }
    // In the file dialog in front: the name typed over "*.*", then Enter.
    void thenType(const std::string& name) {
        then([this, name](tv::HeadlessBackend& b) {
            noteFileDialog();
            b.pushText(name);
            b.pushKey(tv::kbEnter);
        });
    }
    // Opens a file dialog with the key and chooses the name by typing it.
    void choose(std::uint16_t keyCode, const std::string& name) {
        thenKey(keyCode);
        thenType(name);
    }
    // Opens a file dialog with the key and closes it with Esc.
    void cancel(std::uint16_t keyCode) {
        thenKey(keyCode);
        then([this](tv::HeadlessBackend& b) {
            noteFileDialog();
            b.pushKey(tv::kbEsc);
        });
    }

    bool answerBoxesByMouse = false;
    std::vector<ShownBox> boxes;
    // Title, name line and history number of each file dialog that a step found in front.
    struct SeenDialog {
        std::string title;
        std::string name;
        int historyId;
        std::vector<std::string> buttons;
        std::vector<std::string> labels;
    };
    std::vector<SeenDialog> dialogs;

    tv::TFileDialog* fileDialogInFront() {
        return dynamic_cast<tv::TFileDialog*>(tv::TView::TopView());
    }

    // Clicks an entry of the list of the file dialog in front, once or (with meDoubleClick) twice.
    void clickEntry(tv::HeadlessBackend& b, const std::string& name, std::uint8_t flags = 0) {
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

    // Records the file dialog in front (a failure when there is none).
    void noteFileDialog() {
        tv::TFileDialog* d = fileDialogInFront();
        if (!d) {
            ADD_FAILURE() << "no file dialog in front\n" << backend_->dump();
            return;
        }
        SeenDialog seen{d->Title, d->FileName->Text(), d->HistoryId, {}, {}};
        for (tv::TView* v : d->Subviews()) {
            if (auto* b = dynamic_cast<tv::TButton*>(v)) seen.buttons.push_back(b->Title);
            if (auto* l = dynamic_cast<tv::TStaticText*>(v)) seen.labels.push_back(l->Text);
        }
        dialogs.push_back(std::move(seen));
    }

  private:
    void onIdle(tv::HeadlessBackend& b) {
        tv::TDialog* box = nullptr;
        if (tv::TStaticText* text = messageBoxInFront(box)) {
            ShownBox shown{box->Title, text->Text, {}};
            const tv::TPoint at = text->MakeGlobal({0, 0});
            for (int y = 0; y < text->Size.y; ++y) {
                std::string row = trimmed(b.text(at.x, at.y + y, text->Size.x));
                if (!row.empty()) shown.lines.push_back(row);
            }
            boxes.push_back(std::move(shown));
            tv::TButton* first = nullptr;
            for (tv::TView* v : box->Subviews()) {
                if (!first) first = dynamic_cast<tv::TButton*>(v);
            }
            if (answerBoxesByMouse && first) {
                const tv::TPoint p = centreOf(*first);
                b.pushClick(p.x, p.y);
            } else {
                b.pushKey(tv::kbEnter);
            }
            return;
        }
        // A step that only looks pushes nothing: the next one follows at once, so that the loop
        // is not closed in between.
        while (b.queueEmpty() && !steps_.empty()) {
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step(b);
        }
    }

    std::shared_ptr<tv::HeadlessBackend> backend_;
    std::deque<std::function<void(tv::HeadlessBackend&)>> steps_;
};

// The commands that the location commands enable, in this order.
inline const std::vector<std::uint16_t> kLocationDependentCommands = {
    wrenlist::cmAddSig, wrenlist::cmDeleteSig, wrenlist::cmDisplaySigs, wrenlist::cmChooseSig,
    wrenlist::cmSigChoose};

// A test of wrenlist in a fresh directory that is the current one, with a clean program state and
// empty history lists before and after.
class LocationsTest : public ::testing::Test {
  protected:
    LocationsTest() : home_(std::filesystem::canonical(dir.path()).string()), inDir_(dir.path()) {
        sigdata::resetState();
        tv::historyClearAll();
    }
    ~LocationsTest() override {
        app.reset();
        sigdata::resetState();
        sigdata::setHooks({});
        tv::historyClearAll();
    }

    // The test's directory as the file dialog names it, and the full path of a name in it.
    const std::string& home() const { return home_; }
    std::string path(const std::string& name) const { return home_ + "/" + name; }
    std::string file(const std::string& name) const { return dir.file(name); }
    std::optional<std::string> bytes(const std::string& name) const {
        return wren_test::readBytes(dir.file(name));
    }
    void write(const std::string& name, const std::string& content) {
        wren_test::writeBytes(dir.file(name), content);
    }
    static std::string cfg(const std::string& sigsDb, const std::string& activeSig,
                           const std::string& emailInfo) {
        return sigsDb + "\r\n" + activeSig + "\r\n" + emailInfo + "\r\n";
    }
    static std::string records(const std::vector<std::string>& sigs) {
        std::string out;
        for (const auto& s : sigs) out += s + '\0';
        return out;
    }

    // Start-up; the driver answers its boxes, which are then forgotten.
    wrenlist::TSigApp& start() {
        app = std::make_unique<wrenlist::TSigApp>();
        startUpBoxes = driver.boxes.size();
        driver.boxes.clear();
        return *app;
    }
    // Start-up, then the event loop until the steps have run.
    void run() {
        if (!app) start();
        app->Run();
    }

    // Which of kLocationDependentCommands are enabled.
    static std::vector<bool> commandStates() {
        std::vector<bool> out;
        for (std::uint16_t c : kLocationDependentCommands) {
            out.push_back(tv::TView::CommandEnabled(c));
        }
        return out;
    }
    static std::vector<std::string> sigTexts() {
        std::vector<std::string> out;
        for (sigdata::TSigNode* n = sigdata::SigHead; n; n = n->Next) out.push_back(n->Text);
        return out;
    }
    static std::optional<std::string> currentText() {
        if (!sigdata::SigCurrent) return std::nullopt;
        return std::string(sigdata::SigCurrent->Text);
    }

    wren_test::TempDir dir;
    Driver driver;
    std::unique_ptr<wrenlist::TSigApp> app;
    std::size_t startUpBoxes = 0;

  private:
    std::string home_;
    wren_test::InDirectory inDir_;
};

}  // namespace locations_test
