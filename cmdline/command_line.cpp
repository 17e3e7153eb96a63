/*
 * Carries a command line to one exit status. A parse error wins over everything else, then --help
 * and --version answer without a run, then --print and -C are checked. Only after that do the
 * options complete the caller's RunOptions and start the run.
 */
#include "cmdline/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "cmdline/options.h"
#include "platform/files/result_code.h"
#include "sigdata/stop_report.h"
#include "sigdata/version.h"

namespace wrenpick {
namespace {

// A command line that cannot run: one line, and nothing read or written.
int refuse(std::ostream& err, const std::string& problem) {
    err << kProgramName << ": " << problem << '\n';
    err.flush();
    return kUsageError;
}

// --help and --version: a failed write (a full disk, a closed pipe) is a failure, not a success.
int show(const ProcessConsole& console, const std::string& text) {
    console.out << text;
    console.out.flush();
    // The text may sit in the stream's buffer until the flush, so the state is tested only after
    // it.
    if (console.out) return kSigWritten;
    return sigdata::reportRunTimeStop(
        console.err, kProgramName,
        files::RunTimeStop(files::kDiskWriteError, "writing to standard output"));
}

}  // namespace

int runCommandLine(int argc, char* const argv[], const ProcessConsole& console, RunOptions run) {
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (!parsed.error.empty()) return refuse(console.err, parsed.error + ". " + usageLine());
    const PickOptions& options = parsed.options;
    if (options.help) return show(console, helpText());
    if (options.version) return show(console, sigdata::kBannerLine + "\n");
    // main has put /dev/null in place of a closed descriptor 1, where writes succeed and the sig
    // would vanish, so only this flag tells.
    if (options.print && console.outputClosed)
        return refuse(console.err, "standard output is closed, so --print has nowhere to go");
    if (options.directory && ::chdir(options.directory->c_str()) != 0) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        return refuse(console.err, "cannot enter the folder \"" +
                                           shownArgument(*options.directory) +
                                           "\" of -C/--directory: " + std::strerror(error));
    }
    run.quiet = options.quiet;
    run.rules = options.rules;
    // The options can only take waiting away: a caller's false stays false.
    run.waitForEnter = run.waitForEnter && console.interactive && !options.print;
    if (options.print) run.printSig = &console.out;
    return wrenpick::run(options.print ? console.err : console.out, console.err, console.in, run);
}

}  // namespace wrenpick
