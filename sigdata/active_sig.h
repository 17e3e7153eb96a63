#pragma once

#include "sigdata/state.h"

namespace sigdata {

// What a write of the active sig file came to. Each outcome but Written has been reported already
// (or ended in a run-time stop).
enum class [[nodiscard]] ActiveSigWrite{
    Written,   // the new file is in place
    Failed,    // the write was begun and failed; the old file stays as it was
    NotBegun,  // no sig to write, or the active sig file is a file of another role
};

// Makes a random node current (a uniform draw, reseeded from the time of day at every call), prints
// "Writing random chosen sig..." through the progress report and writes it with WriteActiveSig.
// With no sig in the list it calls reportNoSigs, writes nothing and returns NotBegun.
ActiveSigWrite ChooseRandomSig(SigState& state);

// Writes SigCurrent and the e-mail info lines as the active sig file at ActiveSigPath, replaced
// atomically: until the new file is complete the old one stays as it was. Writes are buffered, so
// most write failures show only when the file is closed. With SigOptions::activeSigFailures Report
// (the manager) every failure (creating, writing, reading the e-mail info, flushing, fsync, rename)
// is one reportIoError, the old file is kept and the call returns Failed. With Stop (the command
// line) a failed write of the sig's text is reported the same way (Failed); any other failure is a
// run-time stop, the old file again kept. With no current node it calls reportNoSigs, writes
// nothing and returns NotBegun; so it does, after reportActiveSigShared, when ActiveSigPath names
// the database, the e-mail info file or SIGSDB.CFG. Once the new file is in place, activeSigWritten
// gets its bytes.
ActiveSigWrite WriteActiveSig(SigState& state);

}  // namespace sigdata
