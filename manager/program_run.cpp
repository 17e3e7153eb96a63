#include "manager/program_run.h"

#include <cerrno>
#include <new>
#include <optional>
#include <ostream>

#include "manager/messages.h"
#include "manager/sig_app.h"
#include "manager/unsaved_changes.h"
#include "platform/files/pending_temp_files.h"
#include "platform/files/run_time_stop.h"
#include "sigdata/sig_database.h"
#include "sigdata/stop_report.h"
#include "sigdata/undo_history.h"
#include "tv/core/screen.h"

namespace wrenlist {
namespace {

constexpr int kScreenNotStarted = 1;

// Where an end by a signal reports, and the state whose unsaved changes it saves.
std::ostream* signalEndStream = nullptr;
sigdata::SigState* signalEndState = nullptr;

// A signal, or the terminal gone: the terminal is restored already. A save that waits in one of
// its boxes leaves no temporary file; what a failed save left unsaved gets one more try.
void endBySignal() {
    files::removePendingTempFiles();
    if (signalEndStream && signalEndState)
        SaveUnsavedBeforeTheEnd(*signalEndState, *signalEndStream);
}

int reportStop(std::ostream& err, const files::RunTimeStop& stop) {
    // The report must land on a normal terminal, not under the full-screen view.
    tv::ShutdownScreen();
    return sigdata::reportRunTimeStop(err, kProgramName, stop);
}

}  // namespace

int RunWrenlist(sigdata::SigState& state, std::ostream& err) {
    int status = 0;
    signalEndStream = &err;
    signalEndState = &state;
    tv::SetSignalEndHook(endBySignal);
    try {
        {
            TSigApp app(state);
            app.Run();
        }
    } catch (const tv::ScreenStartError& failed) {
        // Nothing was drawn: one line that says what to do, under the name it was started by.
        err << program_invocation_short_name << ": " << failed.what() << '\n';
        err.flush();
        status = kScreenNotStarted;
    } catch (const files::RunTimeStop& stop) {
        status = reportStop(err, stop);
    } catch (const std::bad_alloc&) {
        status = reportStop(err, files::outOfMemoryStop());
    }
    sigdata::FreeSigs(state);
    sigdata::forgetUndoHistory(state);
    return status;
}

}  // namespace wrenlist
