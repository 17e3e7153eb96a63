#include "sigdata/config_file.h"

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/text_file.h"
#include "sigdata/config_stamp.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

constexpr std::string_view kReading = "reading the configuration file";

// One line as a location. A line longer than a location holds is none: the path stays empty and
// tooLong says why.
void readLocation(files::TextFile& config, std::string& path, bool& tooLong) {
    files::stopOnError(config.readLine(path, kMaxPathChars + 1), kReading, kConfigFileName);
    tooLong = path.size() > kMaxPathChars;
    if (tooLong) path.clear();
}

}  // namespace

files::ResultCode ReadConfig(SigState& state) {
    state.SigsDbPath.clear();
    state.ActiveSigPath.clear();
    state.EmailInfoPath.clear();
    state.ConfigTooLong = {};
    state.SigHead = nullptr;
    state.SigCurrent = nullptr;

    detail::rememberConfigStamp(state);
    files::TextFile config;
    config.assign(kConfigFileName);
    const int openCode = config.reset();
    state.ConfigFound = openCode == files::kOk;
    if (!state.ConfigFound) return openCode;

    // Lines are read in groups of three for as long as text is left: a later group wins.
    for (;;) {
        bool end = false;
        files::stopOnError(config.atEnd(end), kReading, kConfigFileName);
        if (end) break;
        readLocation(config, state.SigsDbPath, state.ConfigTooLong.sigsDb);
        readLocation(config, state.ActiveSigPath, state.ConfigTooLong.activeSig);
        readLocation(config, state.EmailInfoPath, state.ConfigTooLong.emailInfo);
    }
    files::stopOnError(config.close(), "closing the configuration file", kConfigFileName);
    return files::kOk;
}

bool WriteConfig(SigState& state) {
    files::TextFile config;
    config.assign(kConfigFileName);
    int code = config.rewrite();
    for (const std::string* path :
         {&state.SigsDbPath, &state.ActiveSigPath, &state.EmailInfoPath}) {
        if (code == files::kOk) code = config.write(*path);
        if (code == files::kOk) code = config.writeLineEnd();
    }
    if (code == files::kOk) code = config.close();
    if (code != files::kOk) {
        config.abandon();
        state.reports().reportIoError(code);
    }
    // A failure after the rename (the folder's fsync) still left the locations in the file.
    if (files::FileStamp written; config.writtenStamp(written)) {
        detail::rememberConfigStamp(state, written);
        return true;
    }
    // Failed before the rename, the file is the one known; saved without a stamp, it is not.
    if (code == files::kOk) detail::forgetConfigStamp(state);
    return code == files::kOk;
}

}  // namespace sigdata
