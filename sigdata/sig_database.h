#pragma once

#include <memory>

#include "platform/files/file_image.h"
#include "sigdata/state.h"

namespace sigdata {

// Reads the database named by SigsDbPath into the (empty) list: nodes in file order, SigCount
// records, SigCurrent on the last one. When the file cannot be opened the code goes to
// reportIoError, the list stays empty and the result is false (the command line then ends its run).
// Run-time stops: read errors (except in the manager's first record), close, out of memory (203).
bool LoadSigs(SigState& state);

// Replaces the database named by SigsDbPath with the records of the whole list, in one buffered
// pass. Any failure (creating, writing, flushing, fsync, rename) is ONE reportIoError, the
// database file stays as it was and the list in memory keeps the change. Returns true when the
// file was replaced (also when the folder's fsync failed after that, which is reported).
bool SaveSigs(SigState& state);

// Releases every node and its text, and every loaded image. Leaves SigHead and SigCurrent empty and
// SigCount 0, so nothing can follow a released node.
void FreeSigs(SigState& state);

}  // namespace sigdata

namespace sigdata::detail {

// Opens the database named by SigsDbPath to be read. When it cannot be opened the code goes to
// reportIoError and the result is false.
bool openDatabase(SigState& state, files::FileImage& image);

// The rest of LoadSigs on a database that openDatabase opened: reads it whole, closes it and
// builds the list (threads 0: as many as its size calls for).
void loadOpenedDatabase(SigState& state, std::unique_ptr<files::FileImage> image, unsigned threads);

// Forgets that the last load could not open an existing database (which SaveSigs then refuses
// to overwrite).
void forgetUnreadDatabase(SigState& state);

}  // namespace sigdata::detail
