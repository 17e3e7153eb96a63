#pragma once

#include "sigdata/active_sig.h"

namespace sigdata {

// The command line's LoadSigs without the list: prints "Reading sigs...", opens the database and
// counts its records (SigCount), keeping only where they are. A file that cannot be counted that
// way (not a regular file, empty by its size, a read that fails, a size that changes, no memory
// for the count) is loaded whole as LoadSigs does. Console lines, codes and stops are LoadSigs'.
// False when the database cannot be opened.
bool CountSigs(SigState& state);

// ChooseRandomSig after CountSigs: the same draw over the same count, then only the chosen record
// is read, into a block of the program's own (nothing depends on the file after that), made
// current and written. After a whole load it is ChooseRandomSig.
ActiveSigWrite ChooseCountedSig(SigState& state);

}  // namespace sigdata

namespace sigdata::detail {

class RecordCount;
// What CountSigs counted, while no list was built and no choice has used it up; else null.
RecordCount* countedRecords(SigState& state);

// Builds the list from the database that CountSigs counted, as it is now (the file may have
// changed since), and drops the count; threads as loadOpenedDatabase takes them.
void loadCountedDatabase(SigState& state, unsigned threads);

}  // namespace sigdata::detail
