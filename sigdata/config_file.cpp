#include "sigdata/config_file.h"

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/text_file.h"
#include "sigdata/state.h"

namespace sigdata {

void ReadConfig() {
    SigsDbPath.clear();
    ActiveSigPath.clear();
    EmailInfoPath.clear();
    SigHead = nullptr;
    SigCurrent = nullptr;

    files::TextFile config;
    config.assign(kConfigFileName);
    ConfigFound = config.reset() == files::kOk;
    if (!ConfigFound) return;

    constexpr std::string_view kReading = "reading the configuration file";
    // Lines are read in groups of three for as long as text is left: a later group wins.
    for (;;) {
        bool end = false;
        files::stopOnError(config.atEnd(end), kReading, kConfigFileName);
        if (end) break;
        files::stopOnError(config.readLine(SigsDbPath, kMaxPathChars), kReading, kConfigFileName);
        files::stopOnError(config.readLine(ActiveSigPath, kMaxPathChars), kReading,
                           kConfigFileName);
        files::stopOnError(config.readLine(EmailInfoPath, kMaxPathChars), kReading,
                           kConfigFileName);
    }
    files::stopOnError(config.close(), "closing the configuration file", kConfigFileName);
}

void WriteConfig() {
    files::TextFile config;
    config.assign(kConfigFileName);
    constexpr std::string_view kWriting = "writing the configuration file";
    files::stopOnError(config.rewrite(), "creating the configuration file", kConfigFileName);
    for (const std::string* path : {&SigsDbPath, &ActiveSigPath, &EmailInfoPath}) {
        files::stopOnError(config.write(*path), kWriting, kConfigFileName);
        files::stopOnError(config.writeLineEnd(), kWriting, kConfigFileName);
    }
    files::stopOnError(config.close(), kWriting, kConfigFileName);
}

}  // namespace sigdata
