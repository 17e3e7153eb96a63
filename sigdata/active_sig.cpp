#include "sigdata/active_sig.h"

#include <cstring>
#include <string>

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/text_file.h"
#include "sigdata/file_roles.h"
#include "sigdata/hooks.h"
#include "sigdata/random_draw.h"
#include "sigdata/sig_position.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr std::string_view kWritingSig = "writing the active sig file";
constexpr std::string_view kReadingInfo = "reading the e-mail info file";

void reportNoSigs() {
    if (hooks().reportNoSigs) hooks().reportNoSigs();
}

// Copies the e-mail info lines, each cut to 160 characters, below the sig.
void copyEmailInfo(files::TextFile& info, files::TextFile& sig) {
    std::string line;
    for (;;) {
        bool end = false;
        files::stopOnError(info.atEnd(end), kReadingInfo, EmailInfoPath);
        if (end) break;
        files::stopOnError(info.readLine(line, kMaxEmailInfoLineChars), kReadingInfo,
                           EmailInfoPath);
        files::stopOnError(sig.write(line), kWritingSig, ActiveSigPath);
        files::stopOnError(sig.writeLineEnd(), kWritingSig, ActiveSigPath);
    }
    files::stopOnError(info.close(), "closing the e-mail info file", EmailInfoPath);
}

}  // namespace

bool ChooseRandomSig() {
    if (SigCount == 0 || !SigHead) {
        reportNoSigs();
        return false;
    }
    const std::size_t index = drawSigIndex(SigCount);
    TSigNode* node = SigHead;
    if (SigCurrent && !SigCurrent->Next && index > SigCount / 2) {
        // SigCurrent is the last sig (as after a load): the same node is nearer from that end.
        node = SigCurrent;
        for (std::size_t back = SigCount - 1 - index; back > 0 && node->Prev; --back)
            node = node->Prev;
    } else {
        for (std::size_t steps = index; steps > 0 && node->Next; --steps) node = node->Next;
    }
    SigCurrent = node;
    notePosition(node, index);
    if (hooks().progress) hooks().progress("Writing random chosen sig...");
    return WriteActiveSig();
}

bool WriteActiveSig() {
    if (!SigCurrent) {
        reportNoSigs();
        return false;
    }
    // Writing it would replace the database, the config or the e-mail info with one sig.
    if (auto other = sharedFileRole(FileRole::ActiveSig, ActiveSigPath)) {
        if (hooks().reportActiveSigShared) hooks().reportActiveSigShared(*other);
        return false;
    }
    files::TextFile sig;
    sig.assign(ActiveSigPath);
    files::stopOnError(sig.rewrite(), "creating the active sig file", ActiveSigPath);

    const char* text = SigCurrent->Text;
    const std::size_t length = strnlen(text, kMaxRecordChars);
    if (text[0] != '-') {
        files::stopOnError(sig.write("-- "), kWritingSig, ActiveSigPath);
        files::stopOnError(sig.writeLineEnd(), kWritingSig, ActiveSigPath);
    }
    if (int code = sig.write(std::string_view(text, length)); code != files::kOk) {
        // The old active sig file stays as it was.
        sig.abandon();
        if (hooks().reportIoError) hooks().reportIoError(code);
        return true;
    }
    if (length == 0 || (text[length - 1] != kCr && text[length - 1] != kLf))
        files::stopOnError(sig.writeLineEnd(), kWritingSig, ActiveSigPath);
    files::stopOnError(sig.writeLineEnd(), kWritingSig, ActiveSigPath);

    files::TextFile info;
    bool infoOpened = false;
    if (!EmailInfoPath.empty()) {
        info.assign(EmailInfoPath);
        infoOpened = info.reset() == files::kOk;
    }
    if (infoOpened)
        copyEmailInfo(info, sig);
    else if (hooks().reportEmailInfoNotOpened)
        hooks().reportEmailInfoNotOpened();

    files::stopOnError(sig.close(), kWritingSig, ActiveSigPath);
    return true;
}

}  // namespace sigdata
