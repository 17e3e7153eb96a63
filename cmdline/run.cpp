#include "cmdline/run.h"

#include <new>
#include <ostream>
#include <string>

#include "cmdline/console.h"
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

void reportIoError(Console& console, int code) {
    std::string line = "ERROR:" + std::to_string(code) + " - ";
    line += ioErrorText(code);
    console.line(line);
    console.line("press return");
    console.waitForEnter();
}

Hooks consoleHooks(Console& console, const RunOptions& options) {
    Hooks h;
    h.randomSeed = options.randomSeed;
    h.loadVariant = LoadSigsVariant::CommandLine;
    h.reportIoError = [&console](int code) { reportIoError(console, code); };
    h.reportEmailInfoNotOpened = [&console] {
        console.line("Wrenpick:- error opening e-mail info file, no e-mail info added.");
        console.line("Sig will be usable, but have no extra information specified by you.");
        console.line("Press return");
        console.waitForEnter();
    };
    h.progress = [&console](std::string_view line) { console.line(line); };
    h.reportNoSigs = [&console] {
        console.line("Wrenpick:- the sig database holds no sigs, no sig written.");
        console.line("Press return");
        console.waitForEnter();
    };
    h.reportActiveSigShared = [](FileRole other) {
        std::string what =
            "creating the active sig file \"" + ActiveSigPath + "\": the same file as ";
        what += fileRoleName(other);
        files::runTimeStop(files::kAccessDenied, std::move(what));
    };
    return h;
}

// The hooks refer to this run's console; they must not outlive it.
struct HooksForRun {
    HooksForRun(Console& console, const RunOptions& options) {
        setHooks(consoleHooks(console, options));
    }
    ~HooksForRun() { setHooks(Hooks{}); }
};

int runSteps(Console& console, const RunOptions& options) {
    console.line(kBannerLine);
    ReadConfig();
    if (!ConfigFound) {
        console.line(
            "Error opening config file - the file locations must be entered unsing Wrenlist.");
        console.line(kPressReturnToExit);
        console.waitForEnter();
        return 0;
    }
    if (SigsDbPath.empty()) {
        sayWhenTooLong(console, ConfigTooLong.sigsDb, "sig database");
        console.line(
            "Sigs DB file not found, please enter location (option in the file menu of "
            "Wrenlist).  Vorbo");
        console.line(kPressReturnToExit);
        console.waitForEnter();
        return 0;
    }
    // Only the chosen sig is read; the whole list is built only when a test asks for it.
    if (!(options.wholeLoad ? LoadSigs() : CountSigs())) return 0;
    if (ActiveSigPath.empty()) {
        sayWhenTooLong(console, ConfigTooLong.activeSig, "active sig file");
        console.line("Active sig file not found, please enter location (option in");
        console.line("the file menu of Wrenlist).  Vorbo");
        console.line(kPressReturnToExit);
        console.waitForEnter();
        return 0;
    }
    if (EmailInfoPath.empty()) {
        sayWhenTooLong(console, ConfigTooLong.emailInfo, "e-mail info file");
        console.line("e-mail info file not found, please enter location (option in");
        console.line("the file menu of Wrenlist).  Vorbo");
    }
    if (!(options.wholeLoad ? ChooseRandomSig() : ChooseCountedSig())) return 0;
    console.line("Finished writing sig file.");
    return 0;
}

}  // namespace

int run(std::ostream& out, std::ostream& err, std::istream& in, const RunOptions& options) {
    Console console(out, in);
    HooksForRun hooksForRun(console, options);
    int status = 0;
    try {
        status = runSteps(console, options);
    } catch (const files::RunTimeStop& stop) {
        status = sigdata::reportRunTimeStop(err, kProgramName, stop);
    } catch (const std::bad_alloc&) {
        status = sigdata::reportRunTimeStop(err, kProgramName, files::outOfMemoryStop());
    }
    FreeSigs();
    return status;
}

}  // namespace wrenpick
