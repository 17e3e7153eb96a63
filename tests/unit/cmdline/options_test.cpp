/*
 * Feeds argument lists to the wrenpick command-line parser and compares the outcome as plain text.
 * A list goes through parse, which builds an argv like the one main gets. For good lines the
 * resulting options are flattened by summary into one string; for bad lines the error text is
 * compared instead. The last two tests hold the usage line and help against the option table and
 * check that one parse leaves nothing behind for the next.
 */
#include "cmdline/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// The pointers in argv point into the strings of owned, so owned must be complete before the first
// data() is taken: a later insert could move the strings. Both vectors die on return, so the
// result must not point into them.
wrenpick::ParsedCommandLine parse(const V& args) {
    std::vector<std::string> owned = {"wrenpick"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    // As in main, a null pointer ends argv but is not counted: for {"-q"} the count is 2 and argv
    // has 3 entries.
    argv.push_back(nullptr);
    return wrenpick::parseCommandLine(static_cast<int>(owned.size()), argv.data());
}

// What a command line sets, as one word per field for readable failures.
std::string summary(const wrenpick::PickOptions& o) {
    // The words come in this fixed order, whatever the order of the arguments, so -qp and -pq both
    // give "print quiet ". Every word ends in a space, and no options at all give an empty string.
    std::string s;
    if (o.help) s += "help ";
    if (o.version) s += "version ";
    if (o.print) s += "print ";
    if (o.quiet) s += "quiet ";
    if (o.directory) s += "dir=" + *o.directory + " ";
    // A limit of 0 means not set and adds no word; --max-lines=0 is refused in the bad cases
    // below.
    if (o.rules.limits.maxLines) s += "lines=" + std::to_string(o.rules.limits.maxLines) + " ";
    if (o.rules.limits.maxColumns)
        s += "columns=" + std::to_string(o.rules.limits.maxColumns) + " ";
    if (o.rules.noRepeat) s += "no-repeat ";
    return s;
}

struct GoodCase {
    V args;
    std::string options;
};

TEST(CommandLine, GoodLinesSetTheirOptions) {
    // 4294967296 is 2 to the 32nd, so the column limit needs more than 32 bits. --no is enough for
    // --no-repeat, as no other long option begins that way.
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
        {{"--max-lines=4"}, "lines=4 "},
        {{"--max-lines", "4"}, "lines=4 "},
        {{"--max-columns=80"}, "columns=80 "},
        {{"--max-lines=1", "--max-columns=1"}, "lines=1 columns=1 "},
        {{"--max-lines=007"}, "lines=7 "},
        {{"--max-columns=4294967296"}, "columns=4294967296 "},
        {{"--no-repeat"}, "no-repeat "},
        {{"--no"}, "no-repeat "},
        {{"-qp", "--no-repeat", "--max-lines=4", "-C", "s"},
         "print quiet dir=s lines=4 no-repeat "},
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
    // Far longer than a message may quote: 60 characters of the argument are kept, then "...". The
    // two dashes of a long option count too, which leaves 58 x.
    const std::string big(100000, 'x');
    // -C and --max-lines may be given once only, for -C even with the same value again, while
    // flags may repeat. A missing value and an empty one get different messages, as --directory
    // and --directory= show.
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
        {{"--max-lines=0"}, "the value of --max-lines must be a whole number from 1, not '0'"},
        {{"--max-lines=-1"}, "the value of --max-lines must be a whole number from 1, not '-1'"},
        {{"--max-lines=+4"}, "the value of --max-lines must be a whole number from 1, not '+4'"},
        {{"--max-lines="}, "the value of --max-lines must be a whole number from 1, not ''"},
        {{"--max-lines= 4"}, "the value of --max-lines must be a whole number from 1, not ' 4'"},
        {{"--max-lines=4x"}, "the value of --max-lines must be a whole number from 1, not '4x'"},
        {{"--max-columns=1.5"},
         "the value of --max-columns must be a whole number from 1, not '1.5'"},
        {{"--max-columns=99999999999999999999999"},
         "the value of --max-columns must be a whole number from 1, not "
         "'99999999999999999999999'"},
        {{"--max-lines"}, "option --max-lines needs a value (N)"},
        {{"--max-lines=4", "--max-lines=5"}, "option --max-lines given more than once"},
        {{"--max=4"}, "unknown or ambiguous option '--max'"},
        {{"--no-repeat=yes"}, "option --no-repeat takes no value"},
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
    EXPECT_EQ(wrenpick::usageLine(),
              "Usage: wrenpick [-hVpq] [-C DIR] [--max-lines=N] [--max-columns=N] [--no-repeat]");
    const std::string help = wrenpick::helpText();
    // The help begins with the usage line, wrapped at 79 columns.
    std::string usage;
    // The usage line is 80 characters long, one too many for 79 columns, so the help must wrap it.
    // Lines are joined until the text is at least as long as the usage line; the comparison after
    // the loop judges the content.
    for (std::size_t at = 0; usage.size() < wrenpick::usageLine().size();) {
        const std::size_t end = help.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = help.substr(at, end - at);
        // A continuation line loses its indent and gets back the one space at which it was
        // wrapped.
        usage += usage.empty() ? line : " " + line.substr(line.find_first_not_of(' '));
        at = end + 1;
    }
    EXPECT_EQ(usage, wrenpick::usageLine());
    for (const auto& entry : wrenpick::optionTable()) {
        EXPECT_NE(help.find(std::string("--") + entry.longName), std::string::npos)
            << entry.longName;
    }
    // Walks the help line by line. The last line must end in LF too, or the find fails; the 79
    // columns do not count the LF.
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

// Guards against state kept between calls: a mark that -C was already given, left from the first
// parse, would spoil the second.
TEST(CommandLine, ParsingTwiceGivesTheSameResult) {
    EXPECT_EQ(summary(parse({"-q", "-C", "a"}).options), "quiet dir=a ");
    EXPECT_EQ(summary(parse({"-q", "-C", "a"}).options), "quiet dir=a ");
    EXPECT_EQ(parse({"-C"}).error, parse({"-C"}).error);
}

}  // namespace
