// A file to import, of any bytes: the sigs it is split into must be what a plain reading of the
// three forms gives (a NUL makes it a database, read as LoadSigs reads one; otherwise lines that
// hold only "%" separate quotations; otherwise the whole text is one sig, up to a byte 26), every
// line end made CR LF and the last one dropped. Adding them to a small list must keep the links
// sound, leave out exactly the sigs over 1200 bytes, the empty ones and the ones known already,
// and put the rest after the current sig in order; counting them first must give the same counts.
// Whether the file is text at all must be what a plain reading says: no control byte other than
// TAB, CR, LF before a byte 26; with NULs, records of text (a 26 may end the last one) that are
// not mostly empty.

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

bool modelTextByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == '\t' || b == '\r' || b == '\n' || (b >= 0x20 && b != 0x7F);
}

bool modelHoldsOnlyText(std::string_view bytes) {
    if (bytes.find('\0') == std::string_view::npos) {
        for (char c : bytes) {
            if (c == 26) return true;
            if (!modelTextByte(c)) return false;
        }
        return true;
    }
    std::size_t records = 0, empty = 0, pos = 0;
    while (pos < bytes.size() && bytes[pos] != 26) {
        const std::size_t nul = bytes.find('\0', pos);
        std::string_view record = bytes.substr(pos, nul == std::string_view::npos ? bytes.npos : nul - pos);
        if (nul == std::string_view::npos)
            while (!record.empty() && record.back() == 26) record.remove_suffix(1);
        for (char c : record)
            if (!modelTextByte(c)) return false;
        ++records;
        empty += record.empty();
        pos = nul == std::string_view::npos ? bytes.size() : nul + 1;
    }
    return records > 0 && empty * 2 <= records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const sigdata::ImportedRecords split = sigdata::splitImport(bytes);
    const std::vector<std::string> expected = modelSplit(bytes);
    FUZZ_CHECK(split.texts == expected, "the sigs a plain reading of the file gives");
    FUZZ_CHECK(sigdata::holdsOnlyText(bytes) == modelHoldsOnlyText(bytes), "whether it is text");

    // A list of three with the middle one current, "old" among them.
    sigdata::SigState state;
    for (const char* t : {"first", "old", "last"})
        sigdata::insertAfterCurrent(state, sigdata::newSigNode(state, t));
    state.SigCurrent = state.SigHead->Next;
    const sigdata::ImportCounts planned = sigdata::countImport(state, bytes);
    const sigdata::ImportCounts counts = sigdata::addImported(state, split.texts);
    FUZZ_CHECK(planned.imported == counts.imported && planned.tooLong == counts.tooLong &&
                   planned.empty == counts.empty && planned.duplicate == counts.duplicate,
               "the counts of the question are those of the import");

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
    FUZZ_CHECK(wren_fuzz::checkedListTexts(state) == model,
               "the sigs after the current one, in order");
    FUZZ_CHECK(sigdata::currentIndex(state) == currentAt, "the last one imported is current");
    return 0;
}
