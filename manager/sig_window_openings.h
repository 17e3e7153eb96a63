#pragma once

namespace wrenlist {

class TSigApp;

// The sig window's openings: each brings an open sig window forward (found by cmSigWindowPing)
// or makes a new one, remembers it in app.SigWindow and inserts it into the desktop.
void OpenSigWindowToAdd(TSigApp& app);     // cmAddSig
void OpenSigWindowToBrowse(TSigApp& app);  // cmDeleteSig and cmDisplaySigs

// Called after something outside the sig window changed the list or SigCurrent (a random
// choice, another database): an open sig window shows the current sig again.
void SigCurrentChanged(TSigApp& app);

}  // namespace wrenlist
