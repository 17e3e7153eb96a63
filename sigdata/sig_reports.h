#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "sigdata/file_role.h"

// What the data layer tells the user, through the program that runs it, and the few points where
// the two programs differ otherwise.

namespace sigdata {

// What the user is told. Each program implements the reports it makes (the manager in boxes, the
// command line on its console); a report it leaves out says nothing.
class Reports {
  public:
    virtual ~Reports() = default;

    // Returns once the user has acknowledged it.
    virtual void reportIoError(int /*code*/) {}
    // Also when EmailInfoPath is empty.
    virtual void reportEmailInfoNotOpened() {}
    // "Reading sigs...", "Writing random chosen sig...".
    virtual void progress(std::string_view /*line*/) {}
    // A choice or write with no sig to write.
    virtual void reportNoSigs() {}
    // The active sig file is the file of another role; nothing was written.
    virtual void reportActiveSigShared(FileRole /*other*/) {}
    // Another program had changed the database; it was loaded again and the change made on it.
    virtual void reportDatabaseReloaded() {}
    // SIGSDB.CFG had been changed by another program; it was read again and the change made on it.
    virtual void reportConfigReloaded() {}
    // Another wrenlist copy was saving the file of this role for the whole wait: the change stands
    // in memory only, unsaved.
    virtual void reportSaveBusy(FileRole /*role*/) {}
    // A file to import was bigger (size bytes when opened) than an import reads; nothing was read.
    virtual void reportImportTooBig(std::uint64_t /*size*/) {}
};

// LoadSigs of the manager reports a read error in the first record and goes on; the command line's
// form prints "Reading sigs..." first and treats every read error as a run-time stop.
enum class LoadSigsVariant { Manager, CommandLine };

// How WriteActiveSig meets a failure other than that of the sig's own text (which both programs
// report): the command line stops; the manager reports it once, keeps the old file and goes on.
enum class ActiveSigFailures { Stop, Report };

// How the two programs differ beside their reports. An empty function does nothing.
struct SigOptions {
    LoadSigsVariant loadVariant = LoadSigsVariant::Manager;
    ActiveSigFailures activeSigFailures = ActiveSigFailures::Stop;
    std::function<std::uint64_t()> randomSeed;  // empty: the high-resolution time of day
    // Called now and then, on the program's own thread, while a big file is read or scanned; it
    // may end the program (the manager: a stop signal that came meanwhile).
    std::function<void()> checkForStop;
    // The active sig file was put in place with these bytes (the command line's --print).
    std::function<void(std::string_view written)> activeSigWritten;
    // How long a save waits for another wrenlist copy's save of the same folder before it gives
    // up: long enough for another copy's import and save of a large database, short enough that
    // a copy stuck in a save is seen as such.
    std::chrono::milliseconds saveLockWait{3000};
};

}  // namespace sigdata
