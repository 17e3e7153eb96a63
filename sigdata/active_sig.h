#pragma once

namespace sigdata {

// Makes a random node current (a uniform draw, reseeded from the time of day at every call), prints
// "Writing random chosen sig..." through the progress hook and writes it with WriteActiveSig. With
// no sig in the list it calls reportNoSigs, writes nothing and returns false.
bool ChooseRandomSig();

// Writes SigCurrent and the e-mail info lines as the active sig file at ActiveSigPath (replaced
// atomically). A failed write of the sig's text is reported once and leaves the old file as it was.
// With no current node it calls reportNoSigs, writes nothing and returns false; so it does, after
// reportActiveSigShared, when ActiveSigPath names the database, the e-mail info file or SIGSDB.CFG.
bool WriteActiveSig();

}  // namespace sigdata
