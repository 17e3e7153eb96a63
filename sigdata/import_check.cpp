#include "sigdata/import_check.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "platform/files/text_file.h"

namespace sigdata {
namespace {

constexpr char kEndOfText = files::kEndOfText;

// Control bytes a sig may hold; NUL (a record's end) and 26 (the text's end) are told apart by
// the callers.
constexpr std::array<bool, 256> kTextBytes = [] {
    std::array<bool, 256> ok{};
    for (std::size_t b = 0x20; b < 256; ++b) ok[b] = b != 0x7F;
    ok['\t'] = ok['\r'] = ok['\n'] = true;
    return ok;
}();

bool isTextByte(char c) {
    return kTextBytes[static_cast<unsigned char>(c)];
}

// Text up to a 26 (or the end); what follows a 26 is not read as sigs at all.
bool textUpToEnd(std::string_view bytes) {
    for (char c : bytes) {
        if (c == kEndOfText) return true;
        if (!isTextByte(c)) return false;
    }
    return true;
}

// Records end at NUL; a 26 where a record begins ends the database, as it does for the loader. A
// 26 at the end of the last record (an editor's end mark) is allowed too.
bool textRecords(std::string_view bytes) {
    std::size_t records = 0;
    std::size_t empty = 0;
    std::size_t pos = 0;
    while (pos < bytes.size() && bytes[pos] != kEndOfText) {
        const void* nul = std::memchr(bytes.data() + pos, 0, bytes.size() - pos);
        const std::size_t end =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
                : bytes.size();
        std::size_t last = end;
        if (!nul)
            while (last > pos && bytes[last - 1] == kEndOfText) --last;
        for (std::size_t i = pos; i < last; ++i)
            if (!isTextByte(bytes[i])) return false;
        ++records;
        empty += last == pos;
        pos = end + 1;
    }
    // Zeros, a header of small numbers: mostly empty records are no database of sigs.
    return records > 0 && empty * 2 <= records;
}

}  // namespace

bool holdsOnlyText(std::string_view bytes) {
    if (bytes.empty()) return true;
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) return textRecords(bytes);
    return textUpToEnd(bytes);
}

}  // namespace sigdata
