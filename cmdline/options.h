#pragma once

#include <optional>
#include <span>
#include <string>

#include "cmdline/picking_rules.h"

namespace wrenpick {

// What the command line asked for. An option adds its field here and its entry to the table in
// options.cpp; the parser, the usage line and --help follow from the table.
struct PickOptions {
    bool help = false;
    bool version = false;
    bool print = false;  // the written sig on standard output, every console line on standard error
    bool quiet = false;  // no progress lines; problems are still reported
    std::optional<std::string> directory;  // run as if started there
    PickingRules rules;                    // --max-lines, --max-columns, --no-repeat
};

// One option of the table.
struct OptionSpec {
    char shortName;         // 0: the long name only
    const char* longName;   // without the leading "--"
    const char* valueName;  // nullptr: a flag, which takes no value
    const char* help;       // its text in --help
    // Sets the option from its value (nullptr for a flag); returns what is wrong with the value,
    // "" when it is good. Given twice, a flag is harmless; an option with a value is an error.
    std::string (*apply)(PickOptions& options, const char* value);
};

std::span<const OptionSpec> optionTable();

struct ParsedCommandLine {
    PickOptions options;
    std::string error;  // the first problem, "" when the command line is good
};

// Parses argv GNU style: options in any order, short ones combined ("-qp"), a value joined or as
// the next argument ("-CDIR", "-C DIR", "--directory=DIR", "--directory DIR"), unique abbreviations
// of long names, "--" ends the options. Nothing else may follow: wrenpick takes no operands.
ParsedCommandLine parseCommandLine(int argc, char* const argv[]);

// "Usage: wrenpick [-hVpq] [-C DIR] [--max-lines=N] ...": every option of the table.
std::string usageLine();
// The text of --help, each line ended by '\n'.
std::string helpText();

// An argument as an error line shows it: control bytes as \xHH, cut to a readable length.
std::string shownArgument(std::string_view argument);

}  // namespace wrenpick
