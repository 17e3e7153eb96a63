/*
 * Decides what becomes of list and location changes that are still only in memory. While the user
 * can answer, SaveOrDropUnsaved asks and then saves, forgets or keeps them; when the program is
 * ending, SaveUnsavedBeforeTheEnd tries the same two saves without asking. That last try puts
 * QuietReports in place of the state's own reports, so I/O errors and busy reports are collected
 * there and shape the one line written to err.
 */
#include "manager/unsaved_changes.h"

#include <cstdint>
#include <optional>
#include <string>

#include "manager/messages.h"
#include "sigdata/io_error_text.h"
#include "sigdata/list_commit.h"
#include "sigdata/location_commit.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"
#include "tv/app/message_box.h"
#include "tv/core/commands.h"

namespace wrenlist {

bool AnyUnsavedChanges(const sigdata::SigState& state) {
    return sigdata::ListHasUnsavedChanges(state) || sigdata::LocationsHaveUnsavedChanges(state);
}

bool SaveOrDropUnsaved(sigdata::SigState& state) {
    if (!AnyUnsavedChanges(state)) return true;
    switch (tv::MessageBox(kUnsavedChangesQuestion, tv::mfConfirmation | tv::mfYesNoCancel)) {
        case tv::cmYes: {
            // Both, even when the first fails: each shows its own box.
            const bool list = sigdata::SaveUnsavedList(state);
            const bool locations = sigdata::SaveUnsavedLocations(state);
            return list && locations;
        }
        case tv::cmNo:
            sigdata::ForgetUnsavedList(state);
            sigdata::ForgetUnsavedLocations(state);
            return true;
        // Cancel and any other answer keep the changes; false tells the caller not to go on.
        default:
            return false;
    }
}

namespace {

// No screen is left for a box: what goes wrong is kept for the one line.
class QuietReports : public sigdata::Reports {
  public:
    // The reports in use are fetched before setReports replaces them: the destructor puts them
    // back, and the calls not kept here are passed on to them.
    explicit QuietReports(sigdata::SigState& state) : state_(state), program_(state_.reports()) {
        state_.setReports(this);
    }
    ~QuietReports() override { state_.setReports(&program_); }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;

    void reportIoError(int code) override {
        // Only the first code is kept: if the list save reports 5 and the location save then 2,
        // the line names 5.
        if (!failure) failure = code;
    }
    void reportSaveBusy(sigdata::FileRole) override { busy = true; }
    void reportActiveSigShared(sigdata::FileRole other) override {
        program_.reportActiveSigShared(other);
    }
    void reportImportTooBig(std::uint64_t size) override { program_.reportImportTooBig(size); }

    std::optional<int> failure;
    bool busy = false;

  private:
    sigdata::SigState& state_;
    sigdata::Reports& program_;
};

}  // namespace

void SaveUnsavedBeforeTheEnd(sigdata::SigState& state, std::ostream& err) {
    if (!AnyUnsavedChanges(state)) return;
    QuietReports quiet(state);
    std::optional<int>& failure = quiet.failure;
    const bool& busy = quiet.busy;
    // Stays false when a save throws, so the line does not claim a save that was cut short.
    bool saved = false;
    try {
        const bool list = sigdata::SaveUnsavedList(state);
        const bool locations = sigdata::SaveUnsavedLocations(state);
        saved = list && locations;
    } catch (...) {
        // A stop (no memory) must not keep the signal from ending the program.
    }
    std::string line = std::string(kProgramName) + ": ";
    if (saved) {
        line += "the changes not saved before were saved now";
    } else if (failure) {
        // Tested before busy, so an I/O code wins when one save failed and the other reported
        // busy.
        line += "the changes not saved before are lost: ERROR:" + std::to_string(*failure) + " - " +
                std::string(sigdata::textOfIoError(*failure));
    } else if (busy) {
        line += "the changes not saved before are lost: another wrenlist was saving";
    } else {
        line += "the changes not saved before are lost";
    }
    err << line << '\n' << std::flush;
}

}  // namespace wrenlist
