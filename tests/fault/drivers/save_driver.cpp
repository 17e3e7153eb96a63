// Drives the manager's loader and its two writers as a process, so that faults can be injected into
// it, it can be killed at any moment and it can run under limits:
//   fault_save_driver load DB THREADS  load DB with that many threads (0: as many as its size
//                                   calls for) and print the number of sigs
//   fault_save_driver add DB        load DB, add one sig at the end, save it
//   fault_save_driver config        read SIGSDB.CFG, set the database path to NEW.DB, write it
//   fault_save_driver save DB       load DB and save it unchanged
//   fault_save_driver crash-loop DB load DB, print "ready", then save DB with and without one extra
//                                   sig at the end, alternately, until killed
// A reported I/O error prints "ERROR:<code>" on stdout; a run-time stop prints its line on stderr
// and exits with its code, as the manager does.

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/files/run_time_stop.h"
#include "sigdata/sigdata.h"

namespace {

using namespace sigdata;

constexpr std::string_view kProgram = "fault_save_driver";
constexpr std::string_view kAddedSig = "New sig, added by the driver\r\n";

// Each I/O error box as one line on standard output.
class PrintedReports : public Reports {
    void reportIoError(int code) override { std::cout << "ERROR:" << code << std::endl; }
};

// Without the old list there is nothing to save from; the manager would start empty, which is not
// what these runs test.
bool load(SigState& state, const char* db) {
    state.SigsDbPath = db;
    if (LoadSigs(state)) return true;
    std::cout << "database not loaded" << std::endl;
    return false;
}

int add(SigState& state, const char* db) {
    if (!load(state, db)) return 0;
    insertAfterCurrent(state, newSigNode(state, kAddedSig));
    SaveSigs(state);
    return 0;
}

int config(SigState& state) {
    static_cast<void>(ReadConfig(state));
    if (!state.ConfigFound) {
        std::cout << "config not found" << std::endl;
        return 0;
    }
    state.SigsDbPath = "NEW.DB";
    WriteConfig(state);
    return 0;
}

int loadOnly(SigState& state, const char* db, const char* threads) {
    state.SigsDbPath = db;
    auto image = std::make_unique<files::FileImage>();
    if (!detail::openDatabase(state, *image)) return 0;
    detail::loadOpenedDatabase(state, std::move(image), static_cast<unsigned>(std::stoul(threads)));
    std::cout << state.SigCount << " sigs" << std::endl;
    return 0;
}

int saveUnchanged(SigState& state, const char* db) {
    if (!load(state, db)) return 0;
    SaveSigs(state);
    return 0;
}

[[noreturn]] void crashLoop(SigState& state, const char* db) {
    if (!load(state, db)) std::exit(1);
    std::cout << "ready" << std::endl;
    for (;;) {
        TSigNode* extra = newSigNode(state, kAddedSig);
        insertAfterCurrent(state, extra);
        SaveSigs(state);
        unlinkSig(state, extra);
        releaseSig(state, extra);
        SaveSigs(state);
    }
}

int runMode(SigState& state, int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "load" && argc == 4) return loadOnly(state, argv[2], argv[3]);
    if (mode == "add" && argc == 3) return add(state, argv[2]);
    if (mode == "config" && argc == 2) return config(state);
    if (mode == "save" && argc == 3) return saveUnchanged(state, argv[2]);
    if (mode == "crash-loop" && argc == 3) crashLoop(state, argv[2]);
    std::cerr
        << "usage: fault_save_driver load DB THREADS | add DB | config | save DB | crash-loop DB\n";
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    PrintedReports reports;
    SigState state;
    state.setReports(&reports);
    state.options.loadVariant = LoadSigsVariant::Manager;
    int status = 0;
    try {
        status = runMode(state, argc, argv);
    } catch (const files::RunTimeStop& stop) {
        status = sigdata::reportRunTimeStop(std::cerr, kProgram, stop);
    } catch (const std::bad_alloc&) {
        status = sigdata::reportRunTimeStop(std::cerr, kProgram, files::outOfMemoryStop());
    }
    FreeSigs(state);
    state.setReports(nullptr);
    return status;
}
