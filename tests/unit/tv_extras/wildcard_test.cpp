#include "tv/file_dialog/wildcard.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(Wildcard, MatchesAsAShellWould) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "sigs.db", true},
        {"*.*", "README", true},  // every file, also without a dot
        {"*.*", ".hidden", true},
        {"*", "README", true},
        {"*", ".hidden", false},  // a leading dot must be matched by a dot
        {".*", ".hidden", true},
        {"*.db", "sigs.db", true},
        {"*.db", "sigs.db.bak", false},
        {"*.db", "db", false},
        {"s?gs", "sigs", true},
        {"s?gs", "s\xC3\xA9gs", true},  // '?' is one character, not one byte
        {"s?gs", "sgs", false},
        {"[ab]*", "apple", true},
        {"[ab]*", "cherry", false},
        {"[!ab]*", "cherry", true},
        {"[^ab]*", "apple", false},
        {"[a-c]x", "bx", true},
        {"[a-c]x", "dx", false},
        {"[]]", "]", true},
        {"[", "[", true},  // an unclosed bracket is an ordinary character
        {"\\*", "*", true},
        {"\\*", "a", false},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"**", "x", true},
        {"", "", true},
        {"", "x", false},
        {"Sigs.DB", "sigs.db", false},  // names are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
    }
}

TEST(Wildcard, KnowsWildcardCharacters) {
    EXPECT_TRUE(hasWildcard("*.db"));
    EXPECT_TRUE(hasWildcard("a?"));
    EXPECT_TRUE(hasWildcard("[ab]"));
    EXPECT_FALSE(hasWildcard("/home/user/sigs.db"));
}

}  // namespace
}  // namespace tv
