#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "sigdata/file_roles.h"

namespace sigdata {

// LoadSigs of the manager reports a read error in the first record and goes on; the command line's
// form prints "Reading sigs..." first and treats every read error as a run-time stop.
enum class LoadSigsVariant { Manager, CommandLine };

// How WriteActiveSig meets a failure other than that of the sig's own text (which both programs
// report): the command line stops; the manager reports it once, keeps the old file and goes on.
enum class ActiveSigFailures { Stop, Report };

// The points where the two programs differ. An empty function does nothing.
struct Hooks {
    std::function<void(int code)> reportIoError;     // returns once the user has acknowledged it
    std::function<void()> reportEmailInfoNotOpened;  // also when EmailInfoPath is empty
    std::function<void(std::string_view line)>
        progress;                        // "Reading sigs...", "Writing random chosen sig..."
    std::function<void()> reportNoSigs;  // a choice or write with no sig to write
    // The active sig file is the file of another role; nothing was written.
    std::function<void(FileRole other)> reportActiveSigShared;
    LoadSigsVariant loadVariant = LoadSigsVariant::Manager;
    std::function<std::uint64_t()> randomSeed;  // empty: the high-resolution time of day
    ActiveSigFailures activeSigFailures = ActiveSigFailures::Stop;
    // Another program had changed the database; it was loaded again and the change made on it.
    std::function<void()> reportDatabaseReloaded;
    // SIGSDB.CFG had been changed by another program; it was read again and the change made on it.
    std::function<void()> reportConfigReloaded;
    // Another wrenlist copy was saving the file of this role for the whole wait: the change stands
    // in memory only, unsaved.
    std::function<void(FileRole role)> reportSaveBusy;
    // Called now and then, on the program's own thread, while a big file is read or scanned; it
    // may end the program (the manager: a stop signal that came meanwhile).
    std::function<void()> checkForStop;
    // The active sig file was put in place with these bytes (the command line's --print).
    std::function<void(std::string_view written)> activeSigWritten;
    // A file to import was bigger (size bytes when opened) than an import reads; nothing was read.
    std::function<void(std::uint64_t size)> reportImportTooBig;
};

void setHooks(Hooks hooks);
const Hooks& hooks();

}  // namespace sigdata
