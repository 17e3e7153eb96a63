/*
 * Decides from the arguments whether the screen starts, and prints help, the version or one error
 * line when it does not. HandleCommandLine reads all arguments before it prints help or version,
 * so a mistake anywhere wins over both, and help wins over version. The exit status is 0 for
 * printed text, 2 for wrong usage and 101 for a failed write.
 */
#include "manager/command_line.h"

#include <getopt.h>

#include <cstring>
#include <ostream>
#include <string>

#include "manager/messages.h"
#include "sigdata/version.h"

namespace wrenlist {
namespace {

constexpr const char* kUsage = "Usage: wrenlist [-h] [-V]";
constexpr const char* kHelp =
    "The full-screen manager of the sig database: set the three file locations, add,\n"
    "page through, find, import and delete sigs, and write one as the active sig file.\n"
    "It reads SIGSDB.CFG in the current folder and needs a terminal of at least 80x24.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version line and end\n";

int show(std::ostream& out, std::ostream& err, const std::string& text) {
    out << text;
    // Buffered text may fail to be written only at this point, so the stream is tested after the
    // flush.
    out.flush();
    if (out) return 0;
    err << kProgramName << ": cannot write to standard output\n";
    return 101;
}

int usageError(std::ostream& err, const std::string& problem) {
    err << kProgramName << ": " << problem << ". " << kUsage << '\n';
    err.flush();
    return 2;
}

// An argument as the usage line shows it: control bytes as '?', cut to a readable length.
std::string shown(const char* argument) {
    // One character more than is shown is read, to tell a cut argument from one that fits: 60 stay
    // whole, 70 become 60 and "...".
    std::string text(argument, strnlen(argument, 61));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return text.size() > 60 ? text.substr(0, 60) + "..." : text;
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char* const argv[], std::ostream& out,
                                     std::ostream& err) {
    if (argc <= 1) return std::nullopt;
    static const option kLong[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
    // Zero makes glibc's getopt start afresh, so that a second call in one process works too.
    optind = 0;
    opterr = 0;
    bool help = false, version = false;
    for (int c; (c = getopt_long(argc, argv, "hV", kLong, nullptr)) != -1;) {
        if (c == 'h') {
            help = true;
        } else if (c == 'V') {
            version = true;
        } else if (optopt != 0 && optopt != 'h' && optopt != 'V') {
            // Named from optopt: in a cluster such as -xh, getopt has not yet moved optind past
            // it, and argv[optind - 1] would be the argument before.
            return usageError(err, std::string("unknown option '-") +
                                       shown(std::string(1, static_cast<char>(optopt)).c_str()) +
                                       "'");
        } else {
            // Long options end here: an unknown one leaves optopt 0, and --help=x sets it to 'h'.
            return usageError(err, std::string("unknown option '") + shown(argv[optind - 1]) + "'");
        }
    }
    if (optind < argc) {
        return usageError(err, std::string("unexpected argument '") + shown(argv[optind]) + "'");
    }
    if (help) return show(out, err, std::string(kUsage) + "\n" + kHelp);
    if (version) return show(out, err, sigdata::kBannerLine + "\n");
    return std::nullopt;  // only "--": the screen starts
}

}  // namespace wrenlist
