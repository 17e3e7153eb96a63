#include "cmdline/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

wrenpick::ParsedCommandLine parse(const V& args) {
    std::vector<std::string> owned = {"wrenpick"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    return wrenpick::parseCommandLine(static_cast<int>(owned.size()), argv.data());
}

// What a command line sets, as one word per field for readable failures.
std::string summary(const wrenpick::PickOptions& o) {
    std::string s;
    if (o.help) s += "help ";
    if (o.version) s += "version ";
    if (o.print) s += "print ";
    if (o.quiet) s += "quiet ";
    if (o.directory) s += "dir=" + *o.directory + " ";
    return s;
}

struct GoodCase {
    V args;
    std::string options;
};

TEST(CommandLine, GoodLinesSetTheirOptions) {
    const std::vector<GoodCase> cases = {
        {{}, ""},
        {{"-h"}, "help "},
        {{"--help"}, "help "},
        {{"-V"}, "version "},
        {{"--version"}, "version "},
        {{"--ver"}, "version "},  // a unique abbreviation
        {{"-p"}, "print "},
        {{"--print"}, "print "},
        {{"-q"}, "quiet "},
        {{"--quiet"}, "quiet "},
        {{"-qp"}, "print quiet "},
        {{"-pq"}, "print quiet "},
        {{"-q", "-p"}, "print quiet "},
        {{"-qq"}, "quiet "},  // a flag given twice is harmless
        {{"--quiet", "-q"}, "quiet "},
        {{"-C", "sigs"}, "dir=sigs "},
        {{"-Csigs"}, "dir=sigs "},
        {{"--directory=sigs"}, "dir=sigs "},
        {{"--directory", "sigs"}, "dir=sigs "},
        {{"--dir=a b"}, "dir=a b "},
        {{"-qpC", "sigs"}, "print quiet dir=sigs "},
        {{"-C", "-p"}, "dir=-p "},  // the value of -C, not an option
        {{"-C", "--"}, "dir=-- "},
        {{"-p", "--", }, "print "},
        {{"--"}, ""},
        {{"-C", "x", "-h"}, "help dir=x "},
        {{"-h", "-V"}, "help version "},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += "[" + a + "]";
        SCOPED_TRACE(line);
        const auto parsed = parse(c.args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(summary(parsed.options), c.options);
    }
}

struct BadCase {
    V args;
    std::string error;
};

TEST(CommandLine, BadLinesNameTheirFirstProblem) {
    const std::string big(100000, 'x');
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown or ambiguous option '--bogus'"},
        {{"--bogus=1"}, "unknown or ambiguous option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-qx"}, "unknown option '-x'"},
        {{"-\x1b"}, "unknown option '-\\x1b'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"-q", "stray"}, "unexpected argument 'stray'"},
        {{"--", "-p"}, "unexpected argument '-p'"},
        {{"-C"}, "option -C/--directory needs a value (DIR)"},
        {{"--directory"}, "option -C/--directory needs a value (DIR)"},
        {{"-C", ""}, "the folder of -C/--directory is empty"},
        {{"--directory="}, "the folder of -C/--directory is empty"},
        {{"-C", "a", "-C", "b"}, "option -C/--directory given more than once"},
        {{"-C", "a", "--directory=a"}, "option -C/--directory given more than once"},
        {{"--print=yes"}, "option -p/--print takes no value"},
        {{"--help=x"}, "option -h/--help takes no value"},
        {{big}, "unexpected argument '" + std::string(60, 'x') + "...'"},
        {{"--" + big}, "unknown or ambiguous option '--" + std::string(58, 'x') + "...'"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += "[" + a.substr(0, 20) + "]";
        SCOPED_TRACE(line);
        EXPECT_EQ(parse(c.args).error, c.error);
    }
}

// The usage line and --help follow the table: every option is in both.
TEST(CommandLine, UsageAndHelpNameEveryOption) {
    EXPECT_EQ(wrenpick::usageLine(), "Usage: wrenpick [-hVpq] [-C DIR]");
    const std::string help = wrenpick::helpText();
    EXPECT_EQ(help.rfind(wrenpick::usageLine() + "\n", 0), 0u);
    for (const auto& spec : wrenpick::optionTable()) {
        EXPECT_NE(help.find(std::string("--") + spec.longName), std::string::npos)
            << spec.longName;
    }
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

TEST(CommandLine, ParsingTwiceGivesTheSameResult) {
    EXPECT_EQ(summary(parse({"-q", "-C", "a"}).options), "quiet dir=a ");
    EXPECT_EQ(summary(parse({"-q", "-C", "a"}).options), "quiet dir=a ");
    EXPECT_EQ(parse({"-C"}).error, parse({"-C"}).error);
}

}  // namespace
