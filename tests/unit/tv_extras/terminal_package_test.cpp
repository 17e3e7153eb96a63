#include "tv/backend/terminal_package.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

struct AdviceCase {
    const char* type;
    std::set<std::string> installed;  // the packages on the machine
    std::vector<std::string> says;
    std::vector<std::string> saysNot;
};

class UnknownTerminal : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(UnknownTerminal, NamesThePackageThatHoldsItsDescription) {
    const AdviceCase& c = GetParam();
    const std::string advice = tv::UnknownTerminalAdvice(
        c.type, [&](const std::string& package) { return c.installed.count(package) > 0; });
    for (const std::string& words : c.says) EXPECT_NE(advice.find(words), std::string::npos) << advice;
    for (const std::string& words : c.saysNot)
        EXPECT_EQ(advice.find(words), std::string::npos) << advice;
}

INSTANTIATE_TEST_SUITE_P(
    Types, UnknownTerminal,
    ::testing::Values(
        // Packaged with their terminal programs, whatever else is installed.
        AdviceCase{"xterm-kitty", {"ncurses-term"}, {"install kitty-terminfo", "TERM=xterm-256color"},
                   {"install ncurses-term"}},
        AdviceCase{"foot", {}, {"install foot-terminfo"}, {"ncurses-term"}},
        // The less common types are in ncurses-term: advised only while it is missing.
        AdviceCase{"mintty", {}, {"install ncurses-term", "TERM=xterm-256color"}, {"apt-file"}},
        AdviceCase{"no-such-terminal",
                   {"ncurses-term"},
                   {"apt-file search terminfo/n/no-such-terminal", "TERM=xterm-256color"},
                   {"install ncurses-term"}}),
    [](const auto& testCase) {
        std::string name;
        for (char ch : std::string(testCase.param.type) + (testCase.param.installed.empty() ? "" : "_withNcursesTerm"))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// dpkg's own list of what is installed: a package every Debian machine has, and one nobody has.
TEST(DebianPackages, AreFoundInDpkgsDatabase) {
    if (!tv::DebianPackageInstalled("dpkg")) GTEST_SKIP() << "not a Debian system";
    EXPECT_TRUE(tv::DebianPackageInstalled("ncurses-base"));
    EXPECT_FALSE(tv::DebianPackageInstalled("no-such-package-here"));
}

}  // namespace
