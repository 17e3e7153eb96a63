#include "cmdline/run.h"

#include <filesystem>
#include <new>
#include <ostream>
#include <string>

#include "cmdline/console.h"
#include "cmdline/sig_print.h"
#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "sigdata/sigdata.h"

namespace wrenpick {
namespace {

using namespace sigdata;

constexpr std::string_view kPressReturnToExit = "Press return to exit";

// Said before a location's "not found" lines when its line in SIGSDB.CFG was too long to be one.
void sayWhenTooLong(Console& console, bool tooLong, std::string_view location) {
    if (!tooLong) return;
    std::string line = "The ";
    line += location;
    line += " line in SIGSDB.CFG is too long (79 characters at most).";
    console.line(line);
}

// What one run has seen, for its status and for --print.
struct RunRecord {
    std::string opening;  // the file being opened, as the line naming it shows it
    std::string written;  // the active sig file's bytes once it is in place
};

// Names, on standard error, a file the run could not open; the console line does not.
void nameUnopenedFile(std::ostream& err, const std::string& what) {
    err << kProgramName << ": cannot open " << what << '\n';
    err.flush();
}

std::string inQuotes(const std::string& path) {
    return "\"" + path + "\"";
}

void ReportIoError(Console& console, std::ostream& err, const RunRecord& record, int code) {
    std::string line = "ERROR:" + std::to_string(code) + " - ";
    line += textOfIoError(code);
    console.line(line);
    if (!record.opening.empty())
        nameUnopenedFile(err, record.opening + ": " + std::string(textOfIoError(code)));
    console.line("press return");
    console.waitForEnter();
}

Hooks consoleHooks(Console& console, std::ostream& err, const RunOptions& options,
                   RunRecord& record) {
    Hooks h;
    h.randomSeed = options.randomSeed;
    h.loadVariant = LoadSigsVariant::CommandLine;
    h.reportIoError = [&console, &err, &record](int code) {
        ReportIoError(console, err, record, code);
    };
    h.reportEmailInfoNotOpened = [&console, &err] {
        console.line("Wrenpick:- error opening e-mail info file, no e-mail info added.");
        console.line("Sig will be usable, but have no extra information specified by you.");
        if (!sigState().EmailInfoPath.empty()) {
            nameUnopenedFile(err, "the e-mail info file " + inQuotes(sigState().EmailInfoPath) +
                                      ": the sig is written without it");
        }
        console.line("Press return");
        console.waitForEnter();
    };
    if (!options.quiet) h.progress = [&console](std::string_view line) { console.line(line); };
    h.reportNoSigs = [&console] {
        console.line("Wrenpick:- the sig database holds no sigs, no sig written.");
        console.line("Press return");
        console.waitForEnter();
    };
    h.reportActiveSigShared = [](FileRole other) {
        std::string what =
            "creating the active sig file \"" + sigState().ActiveSigPath + "\": the same file as ";
        what += fileRoleName(other);
        files::runTimeStop(files::kAccessDenied, std::move(what));
    };
    h.activeSigWritten = [&record](std::string_view written) { record.written = written; };
    return h;
}

// The hooks refer to this run's console; they must not outlive it.
struct HooksForRun {
    explicit HooksForRun(Hooks hooks) { setHooks(std::move(hooks)); }
    ~HooksForRun() { setHooks(Hooks{}); }
};

std::string configFileShown() {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::current_path(failed);
    return failed ? inQuotes(kConfigFileName) : inQuotes((folder / kConfigFileName).string());
}

void printSig(std::ostream& out, const std::string& written) {
    out << withLfLineEnds(written);
    out.flush();
    if (!out) files::runTimeStop(files::kDiskWriteError, "printing the sig on standard output");
}

ActiveSigWrite chooseAndWrite(Console& console, std::ostream& err, const RunOptions& options) {
    if (options.rules.any()) return writeSigByRules(options.rules, console, err);
    return options.wholeLoad ? ChooseRandomSig() : ChooseCountedSig();
}

int runSteps(Console& console, std::ostream& err, const RunOptions& options, RunRecord& record) {
    SigState& state = sigState();
    if (!options.quiet) console.line(kBannerLine);
    const int configCode = ReadConfig();
    if (!state.ConfigFound) {
        console.line(
            "Error opening config file - the file locations must be entered unsing Wrenlist.");
        nameUnopenedFile(err, "the configuration file " + configFileShown() + ": " +
                                  std::string(textOfIoError(configCode)));
        console.line(kPressReturnToExit);
        console.waitForEnter();
        return kNoSigWritten;
    }
    if (state.SigsDbPath.empty()) {
        sayWhenTooLong(console, state.ConfigTooLong.sigsDb, "sig database");
        console.line(
            "Sigs DB file not found, please enter location (option in the file menu of "
            "Wrenlist).  Vorbo");
        console.line(kPressReturnToExit);
        console.waitForEnter();
        return kNoSigWritten;
    }
    // Only the chosen sig is read; the whole list is built only when a test asks for it.
    record.opening = "the sig database " + inQuotes(state.SigsDbPath);
    const bool loaded = options.wholeLoad ? LoadSigs() : CountSigs();
    record.opening.clear();
    if (!loaded) return kNoSigWritten;
    if (state.ActiveSigPath.empty()) {
        sayWhenTooLong(console, state.ConfigTooLong.activeSig, "active sig file");
        console.line("Active sig file not found, please enter location (option in");
        console.line("the file menu of Wrenlist).  Vorbo");
        console.line(kPressReturnToExit);
        console.waitForEnter();
        return kNoSigWritten;
    }
    if (state.EmailInfoPath.empty()) {
        sayWhenTooLong(console, state.ConfigTooLong.emailInfo, "e-mail info file");
        console.line("e-mail info file not found, please enter location (option in");
        console.line("the file menu of Wrenlist).  Vorbo");
    }
    const ActiveSigWrite written = chooseAndWrite(console, err, options);
    if (written == ActiveSigWrite::NotBegun) return kNoSigWritten;
    // Also after a failed write, which was reported on the way.
    if (!options.quiet) console.line("Finished writing sig file.");
    if (written != ActiveSigWrite::Written) return kNoSigWritten;
    if (options.printSig) printSig(*options.printSig, record.written);
    return kSigWritten;
}

}  // namespace

int run(std::ostream& console, std::ostream& err, std::istream& in, const RunOptions& options) {
    Console lines(console, in, options.waitForEnter);
    RunRecord record;
    HooksForRun hooksForRun(consoleHooks(lines, err, options, record));
    int status = kSigWritten;
    try {
        status = runSteps(lines, err, options, record);
    } catch (const files::RunTimeStop& stop) {
        status = sigdata::reportRunTimeStop(err, kProgramName, stop);
    } catch (const std::bad_alloc&) {
        status = sigdata::reportRunTimeStop(err, kProgramName, files::outOfMemoryStop());
    }
    FreeSigs();
    return status;
}

}  // namespace wrenpick
