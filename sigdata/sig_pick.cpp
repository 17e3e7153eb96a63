#include "sigdata/sig_pick.h"

#include <fcntl.h>

#include <memory>
#include <new>

#include "platform/files/file_image.h"
#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "sigdata/active_sig.h"
#include "sigdata/random_draw.h"
#include "sigdata/record_count.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

constexpr std::string_view kReadingDb = "reading the sig database";

// Counts the database open in image, and keeps a descriptor of its own on it for the choice. False:
// it has to be loaded whole.
bool countRecords(const files::FileImage& image) {
    std::unique_ptr<detail::RecordCount> count;
    try {
        count = std::make_unique<detail::RecordCount>();
        if (!count->count(image.descriptor(), image.sizeWhenOpened())) return false;
    } catch (const std::bad_alloc&) {
        return false;  // the whole load, on one thread, may still fit
    }
    const int fd = ::fcntl(image.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return false;
    count->readFrom(fd);
    detail::CountedChoice& counted = detail::caches().counted;
    counted.count = std::move(count);
    counted.fd = fd;
    sigState().SigCount = counted.count->total();
    return true;
}

}  // namespace

detail::RecordCount* detail::countedRecords() {
    return sigState().SigHead ? nullptr : caches().counted.count.get();
}

void detail::loadCountedDatabase(unsigned threads) {
    SigState& state = sigState();
    auto image = std::make_unique<files::FileImage>();
    const int fd = caches().counted.fd;
    caches().counted.fd = -1;
    releaseCount();
    state.SigCount = 0;
    files::stopOnError(image->adopt(fd), kReadingDb, state.SigsDbPath);
    loadOpenedDatabase(std::move(image), threads);
}

bool CountSigs() {
    SigState& state = sigState();
    detail::releaseCount();
    state.SigCount = 0;
    state.reports().progress("Reading sigs...");
    auto image = std::make_unique<files::FileImage>();
    if (!detail::openDatabase(*image)) return false;
    if (image->regularFile() && image->sizeWhenOpened() > 0 && countRecords(*image)) {
        files::stopOnError(image->close(), "closing the sig database", state.SigsDbPath);
        return true;
    }
    detail::loadOpenedDatabase(std::move(image), 1);
    return true;
}

ActiveSigWrite ChooseCountedSig() {
    SigState& state = sigState();
    detail::CountedChoice& counted = detail::caches().counted;
    if (state.SigHead || !counted.count || state.SigCount == 0) return ChooseRandomSig();
    const std::size_t index = drawSigIndex(state.SigCount);
    if (!counted.count->readRecord(index, counted.chosenText)) {
        // The file changed since it was counted: read it whole as it is now and choose from that.
        detail::loadCountedDatabase(1);
        return ChooseRandomSig();
    }
    detail::releaseCount();
    counted.chosenNode = {counted.chosenText, nullptr, nullptr};
    state.SigCurrent = &counted.chosenNode;
    sigState().reports().progress("Writing random chosen sig...");
    return WriteActiveSig();
}

}  // namespace sigdata
