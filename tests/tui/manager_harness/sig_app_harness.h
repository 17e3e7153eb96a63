#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/sig_app.h"
#include "sigdata/sigdata.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "tv/app/message_box.h"
#include "tv/backend/headless_backend.h"
#include "tv/core/key_codes.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/history_list.h"
#include "tv/widgets/static_text.h"

namespace wren_test {

// A message box as it was shown: its title, its text as given, and its text area row by row.
struct ShownBox {
    std::string title;
    std::string text;
    std::vector<std::string> rows;    // each as wide as the text area
    std::vector<std::string> screen;  // the whole screen while the box was shown

    // The rows without blanks at either end, empty rows left out.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& row : rows) {
            const auto first = row.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            const auto last = row.find_last_not_of(' ');
            out.push_back(row.substr(first, last - first + 1));
        }
        return out;
    }
};

// The text of the modal message box in front, or nullptr when the view in front is no message box.
inline const tv::TStaticText* messageBoxText(tv::TDialog*& dialog) {
    auto* box = dynamic_cast<tv::TMessageBoxDialog*>(tv::TView::TopView());
    dialog = box;
    return box ? &box->MessageText() : nullptr;
}

// Drives wrenlist on the headless screen. Whenever the program waits for input with none left:
// a message box in front is recorded and answered (the next answer given to answerWith, else the
// one given to answerAllWith, else Enter); otherwise the next steps run until one has pushed input
// (a step pushes input, or looks at the screen). With no steps left the backend closes the
// innermost loop (cmQuit in the event loop, cmCancel in a dialog).
class Harness {
  public:
    explicit Harness(int width = 80, int height = 25)
        : backend_(tv::HeadlessBackend::Install(width, height)) {
        backend_->setIdleHook([this](tv::HeadlessBackend& b) { onIdle(b); });
    }
    ~Harness() { backend_->setIdleHook({}); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    tv::HeadlessBackend& screen() { return *backend_; }

    void then(std::function<void(tv::HeadlessBackend&)> step) { steps_.push_back(std::move(step)); }
    void thenKey(std::uint16_t keyCode, std::uint8_t shift = 0) {
        then([keyCode, shift](tv::HeadlessBackend& b) { b.pushKey(keyCode, shift); });
    }
    void thenText(const std::string& text) {
        then([text](tv::HeadlessBackend& b) { b.pushText(text); });
    }
    void thenCommand(std::uint16_t command) {
        then([command](tv::HeadlessBackend& b) { b.pushCommand(command); });
    }
    // How the next box not yet answered is answered (later boxes get the usual answer again): a
    // key, or any input (e.g. [](auto& b) { b.pushText("n"); } for a hot letter).
    void answerWith(std::uint16_t keyCode) {
        answerWith([keyCode](tv::HeadlessBackend& b) { b.pushKey(keyCode); });
    }
    void answerWith(std::function<void(tv::HeadlessBackend&)> answer) {
        answers_.push_back(std::move(answer));
    }
    // The usual answer from now on, instead of Enter.
    void answerAllWith(std::function<void(tv::HeadlessBackend&)> answer) {
        usualAnswer_ = std::move(answer);
    }

    std::vector<ShownBox> boxes;

  private:
    void onIdle(tv::HeadlessBackend& b) {
        tv::TDialog* dialog = nullptr;
        if (const tv::TStaticText* text = messageBoxText(dialog)) {
            ShownBox box{dialog->Title, text->Text, {}, b.lines()};
            const tv::TPoint at = text->MakeGlobal({0, 0});
            for (int y = 0; y < text->Size.y; ++y) {
                box.rows.push_back(b.text(at.x, at.y + y, text->Size.x));
            }
            boxes.push_back(std::move(box));
            if (!answers_.empty()) {
                auto answer = std::move(answers_.front());
                answers_.pop_front();
                answer(b);
            } else if (usualAnswer_) {
                usualAnswer_(b);
            } else {
                b.pushKey(tv::kbEnter);
            }
            return;
        }
        // A step that only looks pushes nothing: the next one runs at once.
        while (!steps_.empty() && b.queueEmpty()) {
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step(b);
        }
    }

    std::shared_ptr<tv::HeadlessBackend> backend_;
    std::deque<std::function<void(tv::HeadlessBackend&)>> steps_;
    std::deque<std::function<void(tv::HeadlessBackend&)>> answers_;
    std::function<void(tv::HeadlessBackend&)> usualAnswer_;
};

// A case's description as a test name: each character other than a letter or a digit becomes '_'.
inline std::string testNameOf(std::string description) {
    for (char& ch : description) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return description;
}

// A test of wrenlist in a fresh directory that is the current one (SIGSDB.CFG is looked for
// there), with a sig state of its own and empty history lists before and after.
class SigAppTest : public ::testing::Test {
  protected:
    SigAppTest() : inDir_(dir.path()) { tv::historyClearAll(); }
    ~SigAppTest() override {
        app.reset();
        tv::historyClearAll();
    }

    // SIGSDB.CFG with the three locations (relative names lie in the test's directory).
    void writeConfig(const std::string& sigsDb, const std::string& activeSig,
                     const std::string& emailInfo) {
        write(kConfigFileName, configBytes(sigsDb, activeSig, emailInfo));
    }
    // A database file of the given sigs.
    void writeSigs(const std::string& name, const std::vector<std::string>& sigs) {
        write(name, records(sigs));
    }
    // Every location set: SIGS.DB of the sigs, EMAIL.INF, and ACTIVE.SIG, which is not made.
    void writeLocations(const std::vector<std::string>& sigs, const std::string& emailInfo = "") {
        writeSigFolder(dir.path(), records(sigs), emailInfo);
    }
    void write(const std::string& name, const std::string& content) {
        wren_test::writeBytes(dir.file(name), content);
    }
    std::optional<std::string> bytes(const std::string& name) const {
        return wren_test::readBytes(dir.file(name));
    }
    std::string file(const std::string& name) const { return dir.file(name); }

    // The sig state the test's application works on.
    sigdata::SigState& state() { return state_; }
    const sigdata::SigState& state() const { return state_; }

    // Runs the whole start-up sequence (the harness answers its boxes).
    template <typename App = wrenlist::TSigApp>
    App& start() {
        auto made = std::make_unique<App>(state_);
        App& ref = *made;
        app = std::move(made);
        return ref;
    }

    wren_test::TempDir dir;
    Harness harness;
    std::unique_ptr<wrenlist::TSigApp> app;

  private:
    wren_test::InDirectory inDir_;
    sigdata::SigState state_;  // the test's own sig state
};

}  // namespace wren_test
