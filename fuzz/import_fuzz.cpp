// A file to import, of any bytes: the sigs it is split into must be what a plain reading of the
// three forms gives (a NUL makes it a database, read as LoadSigs reads one; otherwise lines that
// hold only "%" separate quotations; otherwise the whole text is one sig, up to a byte 26), every
// line end made CR LF and the last one dropped. Adding them to a small list must keep the links
// sound, leave out exactly the sigs over 1200 bytes, the empty ones and the ones known already,
// and put the rest after the current sig in order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sig_list_checks.h"
#include "sigdata/sigdata.h"

namespace {

using sigdata::kMaxSigChars;

std::string modelMemoForm(const std::string& record) {
    std::string out;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i] == '\r' && i + 1 < record.size() && record[i + 1] == '\n') continue;
        if (record[i] == '\r' || record[i] == '\n') {
            out += "\r\n";
        } else {
            out += record[i];
        }
    }
    if (out.size() >= 2 && out.substr(out.size() - 2) == "\r\n") out.erase(out.size() - 2);
    return out;
}

std::vector<std::string> modelSplit(std::string_view bytes) {
    std::vector<std::string> records;
    if (bytes.find('\0') != std::string_view::npos) {
        for (const std::string& record : wren_fuzz::modelDatabaseRecords(bytes))
            records.push_back(modelMemoForm(record));
        return records;
    }
    const std::string text(bytes.substr(0, bytes.find('\x1a')));
    // Lines with their LF; a line "%" (or "%" CR) is a separator.
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t lf = text.find('\n', pos);
        const std::size_t next = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(pos, next - pos));
        pos = next;
    }
    const auto separator = [](const std::string& l) {
        return l == "%" || l == "%\n" || l == "%\r" || l == "%\r\n";
    };
    std::size_t separators = 0;
    for (const auto& l : lines) separators += separator(l);
    if (separators == 0) return {modelMemoForm(text)};
    std::string record;
    bool seenSeparator = false;
    for (const auto& l : lines) {
        if (!separator(l)) {
            record += l;
            continue;
        }
        if (seenSeparator || !record.empty()) records.push_back(modelMemoForm(record));
        seenSeparator = true;
        record.clear();
    }
    if (!record.empty()) records.push_back(modelMemoForm(record));
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const sigdata::ImportedRecords split = sigdata::splitImport(bytes);
    const std::vector<std::string> expected = modelSplit(bytes);
    FUZZ_CHECK(split.texts == expected, "the sigs a plain reading of the file gives");

    // A list of three with the middle one current, "old" among them.
    sigdata::resetState();
    for (const char* t : {"first", "old", "last"})
        sigdata::insertAfterCurrent(sigdata::newSigNode(t));
    sigdata::SigCurrent = sigdata::SigHead->Next;
    const sigdata::ImportCounts counts = sigdata::addImported(split.texts);

    std::vector<std::string> model = {"first", "old"};
    std::set<std::string> known = {"first", "old", "last"};
    sigdata::ImportCounts modelCounts;
    for (const std::string& t : expected) {
        if (t.size() > kMaxSigChars) {
            ++modelCounts.tooLong;
        } else if (t.empty()) {
            ++modelCounts.empty;
        } else if (!known.insert(t).second) {
            ++modelCounts.duplicate;
        } else {
            model.push_back(t);
            ++modelCounts.imported;
        }
    }
    const std::size_t currentAt = model.size() - 1;
    model.push_back("last");
    FUZZ_CHECK(counts.imported == modelCounts.imported, "imported count");
    FUZZ_CHECK(counts.tooLong == modelCounts.tooLong, "too long count");
    FUZZ_CHECK(counts.empty == modelCounts.empty, "empty count");
    FUZZ_CHECK(counts.duplicate == modelCounts.duplicate, "known count");
    FUZZ_CHECK(wren_fuzz::checkedListTexts() == model, "the sigs after the current one, in order");
    FUZZ_CHECK(sigdata::currentIndex() == currentAt, "the last one imported is current");
    sigdata::resetState();
    return 0;
}
