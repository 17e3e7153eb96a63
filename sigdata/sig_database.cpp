#include "sigdata/sig_database.h"

#include <cstring>
#include <memory>

#include "platform/files/file_image.h"
#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/text_file.h"
#include "sigdata/db_stamp.h"
#include "sigdata/parallel_read.h"
#include "sigdata/record_reader.h"
#include "sigdata/sig_loader.h"
#include "sigdata/sig_node.h"
#include "sigdata/sig_position.h"
#include "sigdata/sig_reports.h"
#include "sigdata/sig_store.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

constexpr std::size_t kNoCut = static_cast<std::size_t>(-1);
constexpr std::string_view kReadingDb = "reading the sig database";

// The database is read whole and built by the record scan (record_reader.h). firstCut, when set,
// is where a reported read error ended the first record.

// Whether a byte-at-a-time reader would have found the end of the database (a 26) before offset
// errorAt, and so never have read where the error happened.
bool databaseEndsBefore(const char* data, std::size_t errorAt, std::size_t firstCut) {
    detail::RecordReader reader({data, 0, errorAt, errorAt}, firstCut == kNoCut ? 0 : firstCut);
    detail::RecordSpan record;
    while (reader.next(record)) {
    }
    return reader.endedByMark();
}

// The error lies inside the first record, after at least one byte of it was read.
bool inFirstRecord(const char* data, std::size_t errorAt) {
    detail::RecordReader reader({data, 0, errorAt, errorAt}, 0);
    detail::RecordSpan first;
    return reader.next(first) && !first.terminated && first.length < kMaxRecordChars;
}

void buildList(SigState& state, const files::FileImage& image, std::size_t firstCut,
               unsigned threads) {
    detail::forgetPosition(state);
    const char* const data = image.data();
    const std::size_t size = image.size();
    std::size_t start = 0;
    if (firstCut != kNoCut) {
        // A reported read error ended the first record; it has no NUL of its own.
        TSigNode* node = state.store().takeNode();
        node->Text = state.store().ownText({data, firstCut});
        node->Next = nullptr;
        TSigNode* last = state.SigHead ? state.SigCurrent : nullptr;
        linkAfterTail(state.SigHead, last, node, node);
        state.SigCurrent = last;
        ++state.SigCount;
        start = firstCut;
    }
    detail::appendRecords(state, data, size, start, threads ? threads : detail::loadThreads(size));
    // The load ends on the last sig.
    if (state.SigCurrent) notePosition(state, state.SigCurrent, state.SigCount - 1);
}

}  // namespace

// A database that exists but could not be opened by the last load (denied, a read error): its
// sigs are not in the list, so saving the list over it would destroy them.
void detail::forgetUnreadDatabase(SigState& state) {
    state.caches().unreadDb = {};
}

bool detail::openDatabase(SigState& state, files::FileImage& image) {
    // Read, never mapped: a file that another program shrinks under a mapping is a signal. Only
    // a regular file has an end: a device such as /dev/zero would be read until memory runs out.
    const int openCode = image.openRegularFile(state.SigsDbPath);
    detail::forgetUnreadDatabase(state);
    detail::forgetDbStamp(state);
    if (openCode == files::kOk) return true;
    if (openCode != files::kFileNotFound && openCode != files::kPathNotFound &&
        openCode != files::kFileNotAssigned) {
        state.caches().unreadDb = {state.SigsDbPath, openCode};
    }
    state.reports().reportIoError(openCode);
    return false;
}

void detail::loadOpenedDatabase(SigState& state, std::unique_ptr<files::FileImage> image,
                                unsigned threads) {
    const bool commandLine = state.options.loadVariant == LoadSigsVariant::CommandLine;
    const std::function<void()>& checkForStop = state.options.checkForStop;
    std::size_t firstCut = kNoCut;
    detail::readInParts(*image, threads ? threads : detail::loadThreads(image->sizeWhenOpened()),
                        checkForStop);
    int code = image->readRest(checkForStop);
    if (code != files::kOk && databaseEndsBefore(image->data(), image->size(), firstCut))
        code = files::kOk;
    if (code != files::kOk && !commandLine && inFirstRecord(image->data(), image->size())) {
        // The manager reports an error in the first record, ends that record there and reads on.
        state.reports().reportIoError(code);
        firstCut = image->size();
        code = image->readRest(checkForStop);
        if (code != files::kOk && databaseEndsBefore(image->data(), image->size(), firstCut))
            code = files::kOk;
    }
    files::stopOnError(code, kReadingDb, state.SigsDbPath);
    files::stopOnError(image->close(), "closing the sig database", state.SigsDbPath);
    detail::rememberDbStamp(state, image->stamp());

    // The store owns the image before any node points into it, also if building runs out of memory.
    const files::FileImage& loaded = *image;
    state.store().adoptImage(std::move(image));
    buildList(state, loaded, firstCut, threads);
}

bool LoadSigs(SigState& state) {
    state.SigCount = 0;
    if (state.options.loadVariant == LoadSigsVariant::CommandLine)
        state.reports().progress("Reading sigs...");
    auto image = std::make_unique<files::FileImage>();
    if (!detail::openDatabase(state, *image)) return false;
    detail::loadOpenedDatabase(state, std::move(image), 0);
    return true;
}

bool SaveSigs(SigState& state) {
    const detail::UnreadDatabase& unread = state.caches().unreadDb;
    if (!unread.path.empty() && unread.path == state.SigsDbPath) {
        // Reported again, and the file keeps every sig it holds.
        state.reports().reportIoError(unread.code);
        return false;
    }
    files::TextFile db;
    db.assign(state.SigsDbPath);
    int code = db.rewrite();
    for (const TSigNode* node = state.SigHead; node && code == files::kOk; node = node->Next) {
        const std::size_t length = strnlen(node->Text, kMaxRecordChars);
        code = db.write(std::string_view(node->Text, length));
        // A text of 1201 characters is its own record, without a NUL.
        if (code == files::kOk && length < kMaxRecordChars) code = db.write('\0');
    }
    if (code == files::kOk)
        code = db.close();
    else
        db.abandon();
    // The file this save put in place is ours, also when syncing the folder after it failed: a
    // later save must not take it for another program's, and the list it holds is saved.
    if (code != files::kOk) state.reports().reportIoError(code);
    if (files::FileStamp written; db.writtenStamp(written)) {
        detail::rememberDbStamp(state, written);
        return true;
    }
    // Failed before the rename, the file is the one known; saved without a stamp, it is not.
    if (code == files::kOk) detail::forgetDbStamp(state);
    return code == files::kOk;
}

void FreeSigs(SigState& state) {
    detail::SigStore& store = state.store();
    // Most texts live in the loaded image; walk the list only while texts of their own are left.
    for (TSigNode* node = state.SigHead; node && store.ownTextCount() > 0;) {
        TSigNode* next = node->Next;
        store.releaseText(node->Text);
        node = next;
    }
    store.releaseAll();
    detail::releaseCount(state);
    detail::forgetPosition(state);
    state.SigHead = nullptr;
    state.SigCurrent = nullptr;
    state.SigCount = 0;
}

}  // namespace sigdata
