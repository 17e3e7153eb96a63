/*
 * Chooses a random sig without building the whole list where it can. CountSigs counts the records
 * and leaves the count and an open descriptor in the state's caches; ChooseCountedSig then draws
 * an index and reads just that record. Whenever counting or reading back fails, the database is
 * loaded whole and the choice is made from the list.
 */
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
bool countRecords(SigState& state, const files::FileImage& image) {
    std::unique_ptr<detail::RecordCount> count;
    try {
        count = std::make_unique<detail::RecordCount>();
        if (!count->count(image.descriptor(), image.sizeWhenOpened())) return false;
    } catch (const std::bad_alloc&) {
        return false;  // the whole load, on one thread, may still fit
    }
    // The caller closes the image after counting, so the later read needs a descriptor of its own.
    // Nothing has been put in the state yet, so a failure here leaves it unchanged.
    const int fd = ::fcntl(image.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return false;
    count->readFrom(fd);
    detail::CountedChoice& counted = state.caches().counted;
    counted.count = std::move(count);
    counted.fd = fd;
    state.SigCount = counted.count->total();
    return true;
}

}  // namespace

// Gives nothing once the list has nodes, even if a count is still cached.
detail::RecordCount* detail::countedRecords(SigState& state) {
    return state.SigHead ? nullptr : state.caches().counted.count.get();
}

void detail::loadCountedDatabase(SigState& state, unsigned threads) {
    auto image = std::make_unique<files::FileImage>();
    const int fd = state.caches().counted.fd;
    // Taken out of the cache before releaseCount, because the image adopts this descriptor.
    state.caches().counted.fd = -1;
    releaseCount(state);
    // Loading adds each record to SigCount: 500 counted and then 500 loaded would otherwise give
    // 1000.
    state.SigCount = 0;
    files::stopOnError(image->adopt(fd), kReadingDb, state.SigsDbPath);
    loadOpenedDatabase(state, std::move(image), threads);
}

bool CountSigs(SigState& state) {
    detail::releaseCount(state);
    state.SigCount = 0;
    state.reports().progress("Reading sigs...");
    auto image = std::make_unique<files::FileImage>();
    if (!detail::openDatabase(state, *image)) return false;
    if (image->regularFile() && image->sizeWhenOpened() > 0 && countRecords(state, *image)) {
        files::stopOnError(image->close(), "closing the sig database", state.SigsDbPath);
        return true;
    }
    detail::loadOpenedDatabase(state, std::move(image), 1);
    return true;
}

ActiveSigWrite ChooseCountedSig(SigState& state) {
    detail::CountedChoice& counted = state.caches().counted;
    if (state.SigHead || !counted.count || state.SigCount == 0) return ChooseRandomSig(state);
    const std::size_t index = drawSigIndex(state.options, state.SigCount);
    if (!counted.count->readRecord(index, counted.chosenText)) {
        // The file changed since it was counted: read it whole as it is now and choose from that.
        detail::loadCountedDatabase(state, 1);
        return ChooseRandomSig(state);
    }
    detail::releaseCount(state);
    // This node lives in the cache, not in the store, and its Text points into chosenText. SigHead
    // stays null, so SigCurrent here is not part of a list.
    counted.chosenNode = {counted.chosenText, nullptr, nullptr};
    state.SigCurrent = &counted.chosenNode;
    state.reports().progress("Writing random chosen sig...");
    return WriteActiveSig(state);
}

}  // namespace sigdata
