#include "sigdata/active_sig.h"

#include <cstring>
#include <string>

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/text_file.h"
#include "sigdata/file_roles.h"
#include "sigdata/random_draw.h"
#include "sigdata/sig_position.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr std::string_view kWritingSig = "writing the active sig file";
constexpr std::string_view kReadingInfo = "reading the e-mail info file";

// The first failure of one write of the active sig file. The command line stops at it (except for
// the sig's own text); the manager keeps it for one report and the write goes no further.
class WriteFailure {
  public:
    explicit WriteFailure(SigState& state)
        : reports_(state.reports()),
          stops_(state.options.activeSigFailures == ActiveSigFailures::Stop) {}

    // True while the write may go on.
    bool ok(int code, std::string_view action, const std::string& path) {
        if (code == files::kOk) return true;
        if (stops_) files::stopOnError(code, action, path);
        code_ = code;
        return false;
    }
    // Both programs report a failed write of the sig's text and go on.
    bool okReported(int code) {
        if (code == files::kOk) return true;
        code_ = code;
        return false;
    }
    // The old file stays as it was; the temporary file is gone before the report shows.
    void abandonAndReport(files::TextFile& sig) const {
        sig.abandon();
        reports_.reportIoError(code_);
    }

  private:
    Reports& reports_;
    bool stops_;
    int code_ = files::kOk;
};

// The writes of the active sig file, with a copy of the bytes for the activeSigWritten option.
class SigOutput {
  public:
    SigOutput(files::TextFile& file, const SigOptions& options)
        : file_(file), options_(options), keepCopy_(static_cast<bool>(options.activeSigWritten)) {}

    files::ResultCode write(std::string_view bytes) {
        const files::ResultCode code = file_.write(bytes);
        if (code == files::kOk && keepCopy_) copy_ += bytes;
        return code;
    }
    files::ResultCode writeLineEnd() { return write("\r\n"); }
    // After the file is in place.
    void announce() const {
        if (keepCopy_) options_.activeSigWritten(copy_);
    }

  private:
    files::TextFile& file_;
    const SigOptions& options_;
    bool keepCopy_;
    std::string copy_;
};

// Copies the e-mail info lines, each cut to 160 characters, below the sig. False at a failure.
bool copyEmailInfo(const SigState& state, files::TextFile& info, SigOutput& sig,
                   WriteFailure& failure) {
    std::string line;
    for (;;) {
        bool end = false;
        if (!failure.ok(info.atEnd(end), kReadingInfo, state.EmailInfoPath)) return false;
        if (end) break;
        if (!failure.ok(info.readLine(line, kMaxEmailInfoLineChars), kReadingInfo,
                        state.EmailInfoPath) ||
            !failure.ok(sig.write(line), kWritingSig, state.ActiveSigPath) ||
            !failure.ok(sig.writeLineEnd(), kWritingSig, state.ActiveSigPath))
            return false;
    }
    return failure.ok(info.close(), "closing the e-mail info file", state.EmailInfoPath);
}

}  // namespace

ActiveSigWrite ChooseRandomSig(SigState& state) {
    if (state.SigCount == 0 || !state.SigHead) {
        state.reports().reportNoSigs();
        return ActiveSigWrite::NotBegun;
    }
    const std::size_t index = drawSigIndex(state.options, state.SigCount);
    TSigNode* node = state.SigHead;
    if (state.SigCurrent && !state.SigCurrent->Next && index > state.SigCount / 2) {
        // SigCurrent is the last sig (as after a load): the same node is nearer from that end.
        node = state.SigCurrent;
        for (std::size_t back = state.SigCount - 1 - index; back > 0 && node->Prev; --back)
            node = node->Prev;
    } else {
        for (std::size_t steps = index; steps > 0 && node->Next; --steps) node = node->Next;
    }
    state.SigCurrent = node;
    notePosition(state, node, index);
    state.reports().progress("Writing random chosen sig...");
    return WriteActiveSig(state);
}

ActiveSigWrite WriteActiveSig(SigState& state) {
    if (!state.SigCurrent) {
        state.reports().reportNoSigs();
        return ActiveSigWrite::NotBegun;
    }
    // Writing it would replace the database, the config or the e-mail info with one sig.
    if (auto other = sharedFileRole(state, FileRole::ActiveSig, state.ActiveSigPath)) {
        state.reports().reportActiveSigShared(*other);
        return ActiveSigWrite::NotBegun;
    }
    WriteFailure failure(state);
    files::TextFile sig;
    sig.assign(state.ActiveSigPath);
    if (!failure.ok(sig.rewrite(), "creating the active sig file", state.ActiveSigPath)) {
        failure.abandonAndReport(sig);
        return ActiveSigWrite::Failed;
    }

    SigOutput out(sig, state.options);
    const char* text = state.SigCurrent->Text;
    const std::size_t length = strnlen(text, kMaxRecordChars);
    const bool lineEndAfterText =
        length == 0 || (text[length - 1] != kCr && text[length - 1] != kLf);
    const bool written =
        (text[0] == '-' || (failure.ok(out.write("-- "), kWritingSig, state.ActiveSigPath) &&
                            failure.ok(out.writeLineEnd(), kWritingSig, state.ActiveSigPath))) &&
        failure.okReported(out.write(std::string_view(text, length))) &&
        (!lineEndAfterText || failure.ok(out.writeLineEnd(), kWritingSig, state.ActiveSigPath)) &&
        failure.ok(out.writeLineEnd(), kWritingSig, state.ActiveSigPath);
    if (!written) {
        failure.abandonAndReport(sig);
        return ActiveSigWrite::Failed;
    }

    files::TextFile info;
    bool infoOpened = false;
    if (!state.EmailInfoPath.empty()) {
        info.assign(state.EmailInfoPath);
        infoOpened = info.reset() == files::kOk;
    }
    if (infoOpened) {
        if (!copyEmailInfo(state, info, out, failure)) {
            failure.abandonAndReport(sig);
            return ActiveSigWrite::Failed;
        }
    } else {
        state.reports().reportEmailInfoNotOpened();
    }

    if (!failure.ok(sig.close(), kWritingSig, state.ActiveSigPath)) {
        failure.abandonAndReport(sig);
        return ActiveSigWrite::Failed;
    }
    out.announce();
    return ActiveSigWrite::Written;
}

}  // namespace sigdata
