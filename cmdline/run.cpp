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

// The sig data code's reports on this run's console; they must not outlive it. Made, they are
// the reports of the run's sig state, and its options are the command line's.
class ConsoleReports : public Reports {
  public:
    ConsoleReports(SigState& state, Console& console, std::ostream& err, const RunOptions& options,
                   RunRecord& record)
        : console_(console), err_(err), record_(record), quiet_(options.quiet), state_(state) {
        state_.setReports(this);
        state_.options = {};
        state_.options.randomSeed = options.randomSeed;
        state_.options.loadVariant = LoadSigsVariant::CommandLine;
        state_.options.activeSigWritten = [&record](std::string_view written) {
            record.written = written;
        };
    }
    ~ConsoleReports() override { state_.setReports(nullptr); }
    ConsoleReports(const ConsoleReports&) = delete;
    ConsoleReports& operator=(const ConsoleReports&) = delete;

    void reportIoError(int code) override { ReportIoError(console_, err_, record_, code); }
    void reportEmailInfoNotOpened() override {
        console_.line("Wrenpick:- error opening e-mail info file, no e-mail info added.");
        console_.line("Sig will be usable, but have no extra information specified by you.");
        const std::string& path = state_.EmailInfoPath;
        if (!path.empty()) {
            nameUnopenedFile(err_, "the e-mail info file " + inQuotes(path) +
                                       ": the sig is written without it");
        }
        console_.line("Press return");
        console_.waitForEnter();
    }
    void progress(std::string_view line) override {
        if (!quiet_) console_.line(line);
    }
    void reportNoSigs() override {
        console_.line("Wrenpick:- the sig database holds no sigs, no sig written.");
        console_.line("Press return");
        console_.waitForEnter();
    }
    void reportActiveSigShared(FileRole other) override {
        std::string what =
            "creating the active sig file \"" + state_.ActiveSigPath + "\": the same file as ";
        what += fileRoleName(other);
        files::runTimeStop(files::kAccessDenied, std::move(what));
    }

  private:
    Console& console_;
    std::ostream& err_;
    RunRecord& record_;
    const bool quiet_;
    SigState& state_;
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

ActiveSigWrite chooseAndWrite(SigState& state, Console& console, std::ostream& err,
                              const RunOptions& options) {
    if (options.rules.any()) return writeSigByRules(state, options.rules, console, err);
    return options.wholeLoad ? ChooseRandomSig(state) : ChooseCountedSig(state);
}

int runSteps(SigState& state, Console& console, std::ostream& err, const RunOptions& options,
             RunRecord& record) {
    if (!options.quiet) console.line(kBannerLine);
    const int configCode = ReadConfig(state);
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
    const bool loaded = options.wholeLoad ? LoadSigs(state) : CountSigs(state);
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
    const ActiveSigWrite written = chooseAndWrite(state, console, err, options);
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
    // The run's own sig state: each run starts as the program does.
    SigState state;
    ConsoleReports reports(state, lines, err, options, record);
    int status = kSigWritten;
    try {
        status = runSteps(state, lines, err, options, record);
    } catch (const files::RunTimeStop& stop) {
        status = sigdata::reportRunTimeStop(err, kProgramName, stop);
    } catch (const std::bad_alloc&) {
        status = sigdata::reportRunTimeStop(err, kProgramName, files::outOfMemoryStop());
    }
    FreeSigs(state);
    return status;
}

}  // namespace wrenpick
