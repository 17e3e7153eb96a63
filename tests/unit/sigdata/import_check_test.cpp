#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sigdata/import_check.h"
#include "support/temp_dir.h"

// Which files an import takes for text: sig databases and text files do, programs, images,
// compressed files and a quotation tool's index do not.

namespace {

using namespace std::string_literals;

// A big-endian 32-bit number, as a quotation tool's index file holds them.
std::string be32(std::uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
            static_cast<char>(n)};
}

// The index that lies beside a file of three quotations: version, count, longest, shortest,
// flags, the separator, then an offset for each.
std::string quotationIndex() {
    return be32(2) + be32(3) + be32(40) + be32(6) + be32(0) + "%\0\0\0"s + be32(0) + be32(8) +
           be32(30) + be32(52);
}

struct CheckCase {
    const char* name;
    std::string bytes;
    bool text;
};

TEST(ImportCheck, TakesTextAndSigDatabasesOnly) {
    const std::vector<CheckCase> cases = {
        {"a text", "Carpe diem.\r\n", true},
        {"an empty file", "", true},
        {"tabs, CR, LF and high bytes", "a\tb\r\nc\nd\re \xc3\xa9 \xff", true},
        {"a text with an end mark and junk after it", "sig\n\x1a\x01\x02", true},
        {"quotations", "one\n%\ntwo\n%\n", true},
        {"a sig database", "one\0two\r\nlines\0"s, true},
        {"a database with an empty sig", "one\0\0three\0"s, true},
        {"a database ended by an end mark", "one\0two\0\x1a\x01\x02\x03"s, true},
        {"a database whose last record ends in an end mark", "one\0two\x1a"s, true},
        {"an escape sequence", "\x1b[1mbold\x1b[0m\n", false},
        {"a form feed", "page one\fpage two", false},
        {"DEL", "rub\x7fout", false},
        {"a program", "\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0"s, false},
        {"an image", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"s, false},
        {"a compressed file", "\x1f\x8b\x08\0\0\0\0\0\0\x03\xcb\x48\xcd\xc9\xc9\x07\0"s, false},
        {"a quotation tool's index", quotationIndex(), false},
        {"zeros", std::string(4096, '\0'), false},
        {"mostly empty records", "a\0\0\0b\0\0\0"s, false},
        {"half empty records", "a\0\0b\0\0"s, true},
        {"a database whose only record is the end mark", "\x1a\0"s, false},
        {"a control byte inside a database record", "one\0t\x01wo\0"s, false},
        {"an end mark inside a database record", "on\x1a" "e\0two\0"s, false},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(sigdata::holdsOnlyText(c.bytes), c.text) << c.name;
    }
}

TEST(ImportCheck, TheProgramsOfThisMachineAreNoSigs) {
    for (const char* program : {"/bin/true", "/bin/sh"}) {
        const std::optional<std::string> bytes = wren_test::readBytes(program);
        if (!bytes) continue;
        EXPECT_FALSE(sigdata::holdsOnlyText(*bytes)) << program;
    }
}

}  // namespace
