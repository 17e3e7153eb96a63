#include "cmdline/sig_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

TEST(SigPrint, EveryLineEndBecomesLfAndEveryOtherByteStays) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"-- \r\nsig\r\n\r\ninfo\r\n", "-- \nsig\n\ninfo\n"},
        {"a\rb", "a\nb"},          // a lone CR
        {"a\nb", "a\nb"},          // a lone LF stays
        {"a\r\r\nb", "a\n\nb"},    // CR, then CR LF
        {"a\n\rb", "a\n\nb"},      // LF, then a lone CR
        {"\r", "\n"},
        {"\r\n\r\n", "\n\n"},
        {std::string("x\0y\x1a\xff\t", 6), std::string("x\0y\x1a\xff\t", 6)},
        {"caf\xc3\xa9\r\n", "caf\xc3\xa9\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wren_test::escaped(wrenpick::withLfLineEnds(c.in)), wren_test::escaped(c.out))
            << wren_test::escaped(c.in);
    }
}

}  // namespace
