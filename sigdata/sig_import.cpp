#include "sigdata/sig_import.h"

#include <cstring>
#include <functional>
#include <memory>
#include <unordered_set>

#include "platform/files/file_image.h"
#include "platform/files/result_code.h"
#include "platform/files/text_file.h"
#include "sigdata/import_check.h"
#include "sigdata/list_commit.h"
#include "sigdata/record_scan.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_list.h"
#include "sigdata/sig_position.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"
#include "sigdata/undo_history.h"

namespace sigdata {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;

// Every line end as CR LF, the record's last one dropped: what the memo would have stored.
std::string memoForm(std::string_view record) {
    std::string out;
    out.reserve(record.size() + record.size() / 16);
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (c == kCr || c == kLf) {
            out += "\r\n";
            if (c == kCr && i + 1 < record.size() && record[i + 1] == kLf) ++i;
        } else {
            out += c;
        }
    }
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    return out;
}

using EachText = std::function<void(std::string_view memoText)>;

// How much of a database file is scanned into nodes at a time: the nodes of a stretch are let go
// before the next, so a file of many tiny records never needs a node for each at once.
constexpr std::size_t kDatabaseStretch = 1u << 20;

// As the database is read, by the loader's own scan; each text is handed on in memo form.
void splitDatabase(std::string_view bytes, const EachText& each) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    while (pos < size) {
        // A stretch ends just after a NUL, where a record always begins.
        std::size_t end = size;
        if (size - pos > kDatabaseStretch) {
            const void* nul =
                std::memchr(data + pos + kDatabaseStretch, 0, size - pos - kDatabaseStretch);
            if (nul) end = static_cast<std::size_t>(static_cast<const char*>(nul) - data) + 1;
        }
        struct Scanned : detail::ScannedRecords {
            std::string_view image;
            ~Scanned() { releaseOwnTexts(image.data(), image.size()); }
        } records;
        records.image = bytes;
        detail::scanRecords(data, size, pos, end, records);
        for (const TSigNode* n = records.head; n; n = n->Next)
            each(memoForm({n->Text, strnlen(n->Text, kMaxRecordChars)}));
        if (records.endsDatabase) return;
        pos = end;
    }
}

bool isSeparator(std::string_view line) {
    return line == "%" || line == "%\r";
}

// Lines split at LF; a line holding only "%" ends a sig. Nothing before the first separator or
// after the last is no sig at all (files begin or end with a separator), but an empty stretch
// between two separators is an empty sig.
bool splitQuotations(std::string_view text, const EachText& each) {
    bool anySeparator = false;
    std::size_t recordStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(kLf, pos);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        if (isSeparator(text.substr(pos, end - pos))) {
            if (anySeparator || pos > recordStart)
                each(memoForm(text.substr(recordStart, pos - recordStart)));
            anySeparator = true;
            recordStart = next;
        }
        pos = next;
    }
    if (anySeparator && recordStart < text.size()) each(memoForm(text.substr(recordStart)));
    return anySeparator;
}

std::string_view textOf(const TSigNode* node) {
    return {node->Text, strnlen(node->Text, kMaxRecordChars)};
}

}  // namespace

ImportFormat forEachImported(std::string_view bytes, const EachText& each) {
    if (!bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr) {
        splitDatabase(bytes, each);
        return ImportFormat::Database;
    }
    // A text file's text ends at a byte 26.
    const std::size_t eot = bytes.find(files::kEndOfText);
    const std::string_view text = bytes.substr(0, eot);
    // A file with a separator is quotations; the one text of any other is handed on only then.
    if (splitQuotations(text, each)) return ImportFormat::Quotations;
    each(memoForm(text));
    return ImportFormat::OneText;
}

ImportedRecords splitImport(std::string_view bytes) {
    ImportedRecords out;
    out.format = forEachImported(bytes, [&](std::string_view t) { out.texts.emplace_back(t); });
    return out;
}

Importer::Importer(SigState& state, Mode mode) : state_(state), mode_(mode) {
    if (mode_ == Mode::Link) {
        known_.reserve(state_.SigCount);
        for (const TSigNode* n = state_.SigHead; n; n = n->Next) known_.insert(textOf(n));
    } else {
        knownKeys_.reserve(state_.SigCount);
        for (const TSigNode* n = state_.SigHead; n; n = n->Next)
            knownKeys_.insert(keyOf(textOf(n)));
    }
}

void Importer::add(std::string_view text) {
    if (text.size() > kMaxSigChars) {
        ++counts_.tooLong;
    } else if (text.empty()) {
        ++counts_.empty;
    } else if (mode_ == Mode::Count) {
        if (knownKeys_.insert(keyOf(text)).second)
            ++counts_.imported;
        else
            ++counts_.duplicate;
    } else if (known_.count(text) > 0) {
        ++counts_.duplicate;
    } else {
        TSigNode* node = newSigNode(state_, text);
        insertAfterCurrent(state_, node);
        known_.insert(textOf(node));
        linkedKeys_.push_back(keyOf(text));
        ++counts_.imported;
    }
}

ImportCounts addImported(SigState& state, const std::vector<std::string>& texts) {
    Importer importer(state);
    for (const std::string& text : texts) importer.add(text);
    return importer.counts();
}

ImportCounts countImport(SigState& state, std::string_view bytes) {
    Importer counter(state, Importer::Mode::Count);
    forEachImported(bytes, [&](std::string_view t) { counter.add(t); });
    return counter.counts();
}

std::optional<ImportFile> ReadImportFile(const SigState& state, const std::string& path) {
    ImportFile file;
    file.image = std::make_unique<files::FileImage>();
    files::FileImage& image = *file.image;
    // Only a file has an end: a device such as /dev/zero would be read until memory runs out, and
    // a FIFO gives whatever a writer happens to have sent. A file that grows while it is read
    // (`yes >> file`) is read up to the size it had when opened.
    int code = image.openRegularFile(path);
    // The file is only read, so the code of its close is not wanted: what was read is all there is.
    if (code == files::kOk && image.sizeWhenOpened() > kMaxImportBytes) {
        static_cast<void>(image.close());
        state.reports().reportImportTooBig(image.sizeWhenOpened());
        return std::nullopt;
    }
    if (code == files::kOk) code = image.readRest(state.options.checkForStop);
    if (code != files::kOk) {
        static_cast<void>(image.close());
        state.reports().reportIoError(code);
        return std::nullopt;
    }
    static_cast<void>(image.close());
    file.text = holdsOnlyText(file.bytes());
    return file;
}

ImportCounts ApplyImport(SigState& state, std::string_view bytes) {
    ImportCounts counts;
    // Another program's save since our last load is not overwritten: the sigs go onto its list.
    // Sigs already in an unsaved list come in as none, yet that list is saved.
    CommitListChange(state, [&](bool) -> RedoByText {
        const std::optional<std::string> after = currentAnchor(state);
        const std::size_t first = state.SigHead && state.SigCurrent ? currentIndex(state) + 1 : 0;
        // The sigs go into the list one by one as the file is split: no copy of the file's sigs;
        // those that came in are kept, to be made again on a reloaded list until they are saved.
        auto added = std::make_shared<std::vector<std::string>>();
        Importer importer(state);
        forEachImported(bytes, [&](std::string_view text) {
            const std::size_t before = importer.counts().imported;
            importer.add(text);
            if (importer.counts().imported != before) added->emplace_back(text);
        });
        counts = importer.counts();
        if (added->empty()) return {};
        recordChange(state, {ChangeKind::Imported, first, {}, std::move(importer.linkedKeys())});
        return [&state, added, after] {
            placeCurrentAfter(state, after);
            addImported(state, *added);
        };
    });
    return counts;
}

std::optional<ImportCounts> importSigFile(SigState& state, const std::string& path) {
    const std::optional<ImportFile> file = ReadImportFile(state, path);
    if (!file || !file->text) return std::nullopt;
    return ApplyImport(state, file->bytes());
}

}  // namespace sigdata
