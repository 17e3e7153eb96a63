#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tv/app/application.h"
#include "tv/backend/headless_backend.h"
#include "tv/editor/clipboard.h"
#include "tv/editor/editor_dialog.h"
#include "tv/widgets/history_list.h"

namespace wren_test {

// One scripted input step: a text typed character by character, or one key.
struct InputStep {
    std::string text;
    std::uint16_t key = tv::kbNoKey;
    std::uint8_t state = 0;
};
inline InputStep T(std::string text) {
    return {std::move(text)};
}
inline InputStep K(std::uint16_t key, std::uint8_t state = 0) {
    return {{}, key, state};
}
inline InputStep S(std::uint16_t key) {
    return K(key, tv::kbShift);
}

// Each test gets a fresh 80x25 headless screen and an application of type App on it; the
// windowing layer's program-wide settings (clipboard, editor dialog, histories) are put back
// after it. The editor dialog only records what reached it.
template <class App>
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        screen = tv::HeadlessBackend::Install(80, 25);
        app = makeApp();
        app->Init();
        reports.clear();
        tv::EditorDialog = recordingEditorDialog;
    }
    void TearDown() override {
        app.reset();
        tv::Clipboard = nullptr;
        tv::EditorDialog = tv::DefEditorDialog;
        tv::historyClearAll();
    }

    virtual std::unique_ptr<App> makeApp() { return std::make_unique<App>(); }

    void push(const std::vector<InputStep>& steps) {
        for (const InputStep& step : steps) {
            if (!step.text.empty()) screen->pushText(step.text);
            if (step.key != tv::kbNoKey) screen->pushKey(step.key, step.state);
        }
    }
    // Handles everything pushed so far; the loop ends on cmQuit once the input runs out.
    void run() { app->Run(); }
    void run(const std::vector<InputStep>& steps) {
        push(steps);
        run();
    }
    // Draws and flushes the screen as it stands.
    void refresh() { app->Refresh(); }
    std::string row(int y) const { return screen->line(y); }

    std::shared_ptr<tv::HeadlessBackend> screen;
    std::unique_ptr<App> app;

    // The requests that reached EditorDialog.
    static inline std::vector<int> reports;
    static std::uint16_t recordingEditorDialog(int dialog, const void*) {
        reports.push_back(dialog);
        return tv::cmCancel;
    }
};

// The editor and file dialog tests' fixture: a plain application.
using TuiTest = HeadlessTest<tv::TApplication>;

}  // namespace wren_test
