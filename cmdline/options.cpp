/*
 * Parses wrenpick's arguments and writes its usage and help texts, all from the one table
 * kOptions. The table is turned into getopt_long's short letters and long names; each value that
 * getopt_long returns is mapped back to a table index, and that entry's apply function stores the
 * result in PickOptions. Parsing stops at the first problem and hands it back as text in
 * ParsedCommandLine, so nothing is printed here. getopt's global variables carry the state between
 * steps, so two parses must not overlap.
 */
#include "cmdline/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "cmdline/run.h"

namespace wrenpick {
namespace {

// A limit of the filters: a whole number from 1, digits only.
std::string setLimit(std::size_t& limit, const char* value, const char* name) {
    // from_chars does the strict part: "12x" stops before the end, "-1" and "+5" do not start with
    // a digit, and a number too large for size_t gives an error. The limit keeps its old value
    // unless every test passes.
    const std::string_view text = value;
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n == 0)
        return std::string("the value of --") + name + " must be a whole number from 1, not '" +
               shownArgument(text) + "'";
    limit = n;
    return "";
}

// An option without a value that turns on a flag.
template <bool PickOptions::*kFlag>
std::string setFlag(PickOptions& o, const char*) {
    o.*kFlag = true;
    return "";
}

// The order here is the order of the help and usage texts, and the index of an entry without a
// short name also makes its getopt value. A new option needs only a new entry, as the parser and
// both texts loop over the table.
const OptionSpec kOptions[] = {
    {'h', "help", nullptr, "show this help and end", setFlag<&PickOptions::help>},
    {'V', "version", nullptr, "show the version line and end", setFlag<&PickOptions::version>},
    {'C', "directory", "DIR",
     "run as if started in DIR: SIGSDB.CFG and every relative path in it are taken from DIR",
     [](PickOptions& o, const char* value) -> std::string {
         if (*value == '\0') return "the folder of -C/--directory is empty";
         o.directory = value;
         return "";
     }},
    {'p', "print", nullptr,
     "after writing the active sig file, print the same text on standard output with LF line "
     "ends; every console line goes to standard error",
     setFlag<&PickOptions::print>},
    {'q', "quiet", nullptr, "leave out the progress lines; problems are still reported",
     setFlag<&PickOptions::quiet>},
    {0, "max-lines", "N",
     "draw only among the sigs of at most N lines (their own lines, without the e-mail info)",
     [](PickOptions& o, const char* value) {
         return setLimit(o.rules.limits.maxLines, value, "max-lines");
     }},
    {0, "max-columns", "N",
     "draw only among the sigs whose widest line takes at most N columns on a terminal",
     [](PickOptions& o, const char* value) {
         return setLimit(o.rules.limits.maxColumns, value, "max-columns");
     }},
    {0, "no-repeat", nullptr,
     "pick every sig once before any comes again; the round is kept in $XDG_STATE_HOME/wren "
     "(else ~/.local/state/wren)",
     [](PickOptions& o, const char*) -> std::string {
         o.rules.noRepeat = true;
         return "";
     }},
};

// getopt_long's value for an option: its short name, or a number above every character.
constexpr int kLongOnlyBase = 256;
// For example 'q' gives its character code, while max-lines at index 5 has no letter and gives 256
// + 5 = 261. The cast keeps a letter from becoming a negative number, so the two ranges cannot
// meet.
int optionValue(std::size_t index) {
    const char shortName = kOptions[index].shortName;
    return shortName ? static_cast<unsigned char>(shortName)
                     : kLongOnlyBase + static_cast<int>(index);
}
// The inverse of optionValue, found by search; a value that belongs to no entry gives nullopt.
std::optional<std::size_t> optionIndex(int value) {
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        if (optionValue(i) == value) return i;
    return std::nullopt;
}

// "-C/--directory", or "--no-repeat" for an option without a short name.
std::string optionNames(const OptionSpec& entry) {
    std::string names;
    if (entry.shortName) names = std::string("-") + entry.shortName + "/";
    return names + "--" + entry.longName;
}

// ':' first: a missing value is reported as ':' instead of '?'.
std::string shortOptions() {
    // For the present table the result is ":hVC:pq", where the colon after C asks for a value.
    std::string letters = ":";
    for (const OptionSpec& entry : kOptions) {
        if (!entry.shortName) continue;
        letters += entry.shortName;
        if (entry.valueName) letters += ':';
    }
    return letters;
}

// The null flag pointer makes getopt_long return the option's value instead of storing it, and the
// entry of zeros ends the list. The names point into kOptions, which outlives the vector.
std::vector<option> longOptions() {
    std::vector<option> options;
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        const OptionSpec& entry = kOptions[i];
        options.push_back({entry.longName, entry.valueName ? required_argument : no_argument,
                           nullptr, optionValue(i)});
    }
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// What getopt_long's '?' means: an unknown short letter, an unknown or ambiguous long name, or a
// long flag given a value.
std::string unknownOption(const char* argument) {
    const std::string_view text = argument ? argument : "";
    // glibc leaves optopt at 0 for a long name it cannot resolve, and otherwise sets it to the
    // option's value or the unknown letter. So --quiet=1 arrives as 'q', which is in the table and
    // must have been given a value, while -x arrives as 'x', which is not.
    if (optopt != 0) {
        if (auto index = optionIndex(optopt))
            return "option " + optionNames(kOptions[*index]) + " takes no value";
        return "unknown option '-" + shownArgument(std::string(1, static_cast<char>(optopt))) +
               "'";
    }
    return "unknown or ambiguous option '" + shownArgument(text.substr(0, text.find('='))) + "'";
}

// Words of `text` in lines of at most `width` characters.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    // Starting with one empty line means that even an empty text gives lines[0], which helpText
    // reads unchecked. A word longer than the width is not cut but gets a line to itself. With
    // width 7, "ab cd efg" gives "ab cd" and "efg", because 5 + 1 + 3 is over 7.
    std::vector<std::string> lines(1);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        // The last word has no space after it, so the step is held to what is left.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

}  // namespace

std::span<const OptionSpec> optionTable() {
    return kOptions;
}

ParsedCommandLine parseCommandLine(int argc, char* const argv[]) {
    ParsedCommandLine parsed;
    const std::string letters = shortOptions();
    const std::vector<option> names = longOptions();
    std::array<int, std::size(kOptions)> seen{};
    // 0 starts getopt afresh (glibc), so that a program or a test may parse more than once.
    optind = 0;
    // Silences getopt's own messages on standard error; the caller reports parsed.error instead.
    opterr = 0;
    for (;;) {
        const int value = getopt_long(argc, argv, letters.c_str(), names.data(), nullptr);
        if (value == -1) break;
        if (value == '?') {
            // An unknown long name has been passed over: it is the argument before optind.
            parsed.error = unknownOption(optind >= 1 && optind <= argc ? argv[optind - 1] : nullptr);
            return parsed;
        }
        // For a missing value, value is only ':' and the option itself is in optopt.
        const auto index = optionIndex(value == ':' ? optopt : value);
        if (!index) {
            parsed.error = "unknown option";
            return parsed;
        }
        const OptionSpec& entry = kOptions[*index];
        if (value == ':') {
            parsed.error = "option " + optionNames(entry) + " needs a value (" + entry.valueName + ")";
            return parsed;
        }
        // Only options with a value are counted: a second -C is refused, because it would silently
        // replace the first, while -q -q does no harm.
        if (entry.valueName && seen[*index]++ > 0) {
            parsed.error = "option " + optionNames(entry) + " given more than once";
            return parsed;
        }
        parsed.error = entry.apply(parsed.options, entry.valueName ? optarg : nullptr);
        if (!parsed.error.empty()) return parsed;
    }
    // glibc moves plain arguments behind the options, or stops at the first one under
    // POSIXLY_CORRECT; either way argv[optind] is the first of them.
    if (optind < argc) {
        parsed.error = "unexpected argument '" + shownArgument(argv[optind]) + "'";
    }
    return parsed;
}

// Gathers the short flags in one bracket and gives each other option its own, so the present table
// yields "[-hVpq] [-C DIR] [--max-lines=N] [--max-columns=N] [--no-repeat]" after the program
// name.
std::string usageLine() {
    std::string flags, valued;
    for (const OptionSpec& entry : kOptions) {
        if (entry.shortName && !entry.valueName) {
            flags += entry.shortName;
        } else if (entry.shortName) {
            valued += std::string(" [-") + entry.shortName + " " + entry.valueName + "]";
        } else {
            valued += std::string(" [--") + entry.longName +
                      (entry.valueName ? std::string("=") + entry.valueName : "") + "]";
        }
    }
    std::string line = std::string("Usage: ") + kProgramName;
    if (!flags.empty()) line += " [-" + flags + "]";
    return line + valued;
}

std::string helpText() {
    std::vector<std::pair<std::string, const char*>> rows;
    std::size_t nameWidth = 0;
    for (const OptionSpec& entry : kOptions) {
        std::string names = entry.shortName ? std::string("  -") + entry.shortName + ", " : "      ";
        names += std::string("--") + entry.longName;
        if (entry.valueName) names += std::string("=") + entry.valueName;
        nameWidth = std::max(nameWidth, names.size());
        rows.emplace_back(std::move(names), entry.help);
    }
    constexpr std::size_t kWidth = 79;
    // The help column starts two spaces after the longest name. "  -C, --directory=DIR" has 21
    // characters, so the column is 23 and the help wraps at 79 - 23 = 56.
    const std::size_t column = nameWidth + 2;
    // The usage line as a paragraph of its own: its later lines stand under the first option.
    const std::string prefix = std::string("Usage: ") + kProgramName + " ";
    // The view into the temporary usage line lasts until the end of this statement, and wrapped
    // copies the words into strings of its own.
    const std::vector<std::string> usage =
        wrapped(std::string_view(usageLine()).substr(prefix.size()), kWidth - prefix.size());
    std::string text;
    for (std::size_t i = 0; i < usage.size(); ++i)
        text += (i == 0 ? prefix : std::string(prefix.size(), ' ')) + usage[i] + "\n";
    for (const std::string& line :
         wrapped("Writes a random sig from the sig database as the active sig file, with the "
                 "e-mail info lines under it, as SIGSDB.CFG in the current folder names them.",
                 kWidth))
        text += line + "\n";
    text += "\nOptions:\n";
    for (const auto& [names, help] : rows) {
        const std::vector<std::string> lines = wrapped(help, kWidth - column);
        text += names + std::string(column - names.size(), ' ') + lines[0] + "\n";
        for (std::size_t i = 1; i < lines.size(); ++i)
            text += std::string(column, ' ') + lines[i] + "\n";
    }
    text += "\n";
    for (const std::string& line :
         wrapped("Exit status: 0 when a sig was written; 1 when none was written (the console "
                 "lines say why); 2 for a usage error; any other code is a run-time stop, named "
                 "in one line on standard error.",
                 kWidth))
        text += line + "\n";
    return text;
}

std::string shownArgument(std::string_view argument) {
    constexpr std::size_t kShown = 60;
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    // Control characters become visible, so an argument cannot break the one-line message or steer
    // the terminal: a line feed is shown as \x0a. The unsigned type matters, because as negative
    // values the bytes from 128 up would count as below 32; as it is, UTF-8 text passes unchanged.
    // The limit of 60 counts bytes of the argument, not of the longer escaped text.
    for (unsigned char c : argument.substr(0, kShown)) {
        if (c < 32 || c == 127) {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (argument.size() > kShown) shown += "...";
    return shown;
}

}  // namespace wrenpick
