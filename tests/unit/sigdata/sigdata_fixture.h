#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sigdata/sigdata.h"
#include "support/temp_dir.h"

namespace wren_test {

// A test of the sig data layer in a fresh directory (the current one while the test runs), with
// a sig state of its own whose reports the test records.
class SigDataTest : public ::testing::Test, public sigdata::Reports {
  protected:
    SigDataTest() : inDir_(dir.path()) { useTestReports(sigdata::LoadSigsVariant::Manager); }

    // The sig state the test works on.
    sigdata::SigState& state() { return *state_; }
    const sigdata::SigState& state() const { return *state_; }

    // A state of its own for the next case of a table, as a program that has just started; it
    // keeps the test's reports and options. The case before's list and memories go with its state.
    void freshState() {
        sigdata::SigOptions options = state_->options;
        state_.reset();
        state_.emplace();
        state_->setReports(this);
        state_->options = std::move(options);
    }

    // The test's reports and options, with the load of the given program, for its state.
    void useTestReports(sigdata::LoadSigsVariant variant) {
        state().setReports(this);
        state().options = {};
        state().options.loadVariant = variant;
        state().options.activeSigWritten = [this](std::string_view bytes) {
            announcedSig = std::string(bytes);
        };
        state().options.randomSeed = [this] { return drawSeed; };
    }

    void reportIoError(int code) override { events.push_back("io " + std::to_string(code)); }
    void reportEmailInfoNotOpened() override { events.push_back("no e-mail info"); }
    void progress(std::string_view line) override { events.push_back(std::string(line)); }
    void reportNoSigs() override { events.push_back("no sigs"); }
    void reportDatabaseReloaded() override { events.push_back("reloaded"); }
    void reportConfigReloaded() override { events.push_back("config reloaded"); }
    void reportSaveBusy(sigdata::FileRole role) override {
        events.push_back("busy " + std::string(sigdata::fileRoleName(role)));
    }
    void reportImportTooBig(std::uint64_t size) override {
        events.push_back("too big " + std::to_string(size));
    }

    // The list's texts in order, after checking its links, its count and that SigCurrent is a node
    // of it.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        const sigdata::TSigNode* prev = nullptr;
        bool currentSeen = state().SigCurrent == nullptr;
        for (const sigdata::TSigNode* n = state().SigHead; n; n = n->Next) {
            EXPECT_EQ(n->Prev, prev);
            if (n == state().SigCurrent) currentSeen = true;
            out.emplace_back(n->Text);
            prev = n;
        }
        EXPECT_EQ(state().SigCount, out.size());
        EXPECT_TRUE(currentSeen);
        return out;
    }

    void setTexts(const std::vector<std::string>& list) {
        sigdata::FreeSigs(state());
        for (const auto& t : list)
            sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), t));
    }

    // Temporary files of the atomic writer left in the test's directory.
    std::vector<std::string> debris() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.find(".wren-tmp-") != std::string::npos) names.push_back(name);
        }
        return names;
    }

    TempDir dir;
    std::vector<std::string> events;
    std::optional<std::string> announcedSig;  // what activeSigWritten was last given
    std::uint64_t drawSeed = 1;

  private:
    InDirectory inDir_;
    std::optional<sigdata::SigState> state_{std::in_place};  // the test's own sig state
};

inline std::string pad26(std::string text) {
    text.resize(sigdata::kMaxRecordChars, '\x1a');
    return text;
}

}  // namespace wren_test
