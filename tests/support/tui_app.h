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

namespace tv::testing {

// One scripted input step: a text typed character by character, or one key.
struct Step {
    std::string text;
    std::uint16_t key = kbNoKey;
    std::uint8_t state = 0;
};
inline Step T(std::string text) {
    return {std::move(text)};
}
inline Step K(std::uint16_t key, std::uint8_t state = 0) {
    return {{}, key, state};
}
inline Step S(std::uint16_t key) {
    return K(key, kbShift);
}

// A headless application for one test, and the platform-wide settings put back after it.
class TuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        screen = HeadlessBackend::Install(80, 25);
        app = makeApp();
        app->Init();
        reports.clear();
        EditorDialog = recordingEditorDialog;
    }
    void TearDown() override {
        app.reset();
        Clipboard = nullptr;
        EditorDialog = DefEditorDialog;
        historyClearAll();
    }

    virtual std::unique_ptr<TApplication> makeApp() { return std::make_unique<TApplication>(); }

    void push(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (!step.text.empty()) screen->pushText(step.text);
            if (step.key != kbNoKey) screen->pushKey(step.key, step.state);
        }
    }
    // Handles everything pushed so far; the loop ends when the input runs out.
    void run() { app->Run(); }
    void run(const std::vector<Step>& steps) {
        push(steps);
        run();
    }

    std::shared_ptr<HeadlessBackend> screen;
    std::unique_ptr<TApplication> app;

    // The requests that reached EditorDialog.
    static inline std::vector<int> reports;
    static std::uint16_t recordingEditorDialog(int dialog, const void*) {
        reports.push_back(dialog);
        return cmCancel;
    }
};

}  // namespace tv::testing
