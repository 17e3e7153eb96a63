#include "sigdata/sig_import.h"

#include <cstring>
#include <unordered_set>

#include "platform/files/file_image.h"
#include "platform/files/result_code.h"
#include "platform/files/text_file.h"
#include "sigdata/hooks.h"
#include "sigdata/import_check.h"
#include "sigdata/record_scan.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_edits.h"
#include "sigdata/sig_list.h"
#include "sigdata/sig_position.h"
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

// As the database is read, by the loader's own scan; the texts are copied out in memo form.
void splitDatabase(std::string_view bytes, std::vector<std::string>& texts) {
    struct Scanned : detail::ScannedRecords {
        std::string_view image;
        ~Scanned() { releaseOwnTexts(image.data(), image.size()); }
    } records;
    records.image = bytes;
    detail::scanRecords(bytes.data(), bytes.size(), 0, bytes.size(), records);
    for (const TSigNode* n = records.head; n; n = n->Next)
        texts.push_back(memoForm({n->Text, strnlen(n->Text, kMaxRecordChars)}));
}

bool isSeparator(std::string_view line) {
    return line == "%" || line == "%\r";
}

// Lines split at LF; a line holding only "%" ends a sig. Nothing before the first separator or
// after the last is no sig at all (files begin or end with a separator), but an empty stretch
// between two separators is an empty sig.
bool splitQuotations(std::string_view text, std::vector<std::string>& texts) {
    bool anySeparator = false;
    std::size_t recordStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(kLf, pos);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        if (isSeparator(text.substr(pos, end - pos))) {
            if (anySeparator || pos > recordStart)
                texts.push_back(memoForm(text.substr(recordStart, pos - recordStart)));
            anySeparator = true;
            recordStart = next;
        }
        pos = next;
    }
    if (anySeparator && recordStart < text.size())
        texts.push_back(memoForm(text.substr(recordStart)));
    return anySeparator;
}

std::string_view textOf(const TSigNode* node) {
    return {node->Text, strnlen(node->Text, kMaxRecordChars)};
}

}  // namespace

ImportedRecords splitImport(std::string_view bytes) {
    ImportedRecords out;
    if (!bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr) {
        out.format = ImportFormat::Database;
        splitDatabase(bytes, out.texts);
        return out;
    }
    // A text file's text ends at a byte 26.
    const std::size_t eot = bytes.find(files::kEndOfText);
    const std::string_view text = bytes.substr(0, eot);
    if (splitQuotations(text, out.texts)) {
        out.format = ImportFormat::Quotations;
        return out;
    }
    out.format = ImportFormat::OneText;
    out.texts.clear();
    out.texts.push_back(memoForm(text));
    return out;
}

namespace {

// Sorts the texts into the counts; `add` is called for each one that comes in.
template <typename Add>
ImportCounts sortImport(const std::vector<std::string>& texts, Add add) {
    ImportCounts counts;
    // The texts of the list, and of every sig imported so far (they point into the nodes).
    std::unordered_set<std::string_view> known;
    known.reserve(SigCount + texts.size());
    for (const TSigNode* n = SigHead; n; n = n->Next) known.insert(textOf(n));
    for (const std::string& text : texts) {
        if (text.size() > kMaxSigChars) {
            ++counts.tooLong;
        } else if (text.empty()) {
            ++counts.empty;
        } else if (known.count(text) > 0) {
            ++counts.duplicate;
        } else {
            known.insert(add(text));
            ++counts.imported;
        }
    }
    return counts;
}

}  // namespace

ImportCounts addImported(const std::vector<std::string>& texts, std::vector<SigKey>* keys) {
    return sortImport(texts, [keys](const std::string& text) {
        TSigNode* node = newSigNode(text);
        insertAfterCurrent(node);
        if (keys) keys->push_back(keyOf(text));
        return textOf(node);
    });
}

ImportCounts countImport(const std::vector<std::string>& texts) {
    // The texts themselves stand in for the sigs they would become.
    return sortImport(texts, [](const std::string& text) { return std::string_view(text); });
}

std::optional<ImportFile> ReadImportFile(const std::string& path) {
    files::FileImage image;
    int code = image.open(path);
    // Only a file has an end: a device such as /dev/zero would be read until memory runs out, and
    // a FIFO gives whatever a writer happens to have sent.
    if (code == files::kOk && !image.regularFile()) code = files::kAccessDenied;
    if (code == files::kOk) code = image.readRest();
    if (code != files::kOk) {
        image.close();
        if (hooks().reportIoError) hooks().reportIoError(code);
        return std::nullopt;
    }
    image.close();
    ImportFile file;
    const std::string_view bytes{image.data(), image.size()};
    file.text = holdsOnlyText(bytes);
    if (file.text) file.records = splitImport(bytes);
    return file;
}

ImportCounts ApplyImport(const std::vector<std::string>& texts) {
    // Another program's save since our last load is not overwritten: the sigs go onto its list.
    const bool reloaded = ReloadWhenChangedOutside();
    const std::size_t first = SigHead && SigCurrent ? currentIndex() + 1 : 0;
    UndoStep step{ChangeKind::Imported, first, {}, {}};
    const ImportCounts counts = addImported(texts, &step.keys);
    if (counts.imported > 0) {
        recordChange(std::move(step));
        SaveSigs();
    }
    if (reloaded) reportDatabaseReloaded();
    return counts;
}

std::optional<ImportCounts> ImportSigs(const std::string& path) {
    const std::optional<ImportFile> file = ReadImportFile(path);
    if (!file || !file->text) return std::nullopt;
    return ApplyImport(file->records.texts);
}

}  // namespace sigdata
