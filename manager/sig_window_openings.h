#pragma once

namespace wrenlist {

class TSigApp;

// The sig window's openings: each brings an open sig window forward (found by cmSigWindowPing)
// or makes a new one, remembers it in app.SigWindow and inserts it into the desktop, then sets
// the mode's command states. A window that the desktop discards ends the opening quietly.
void OpenSigWindowToAdd(TSigApp& app);     // cmAddSig
void OpenSigWindowToBrowse(TSigApp& app);  // cmDeleteSig and cmDisplaySigs

// Shows SigCurrent after it was moved by a search: an open window in browse mode shows it, one in
// add mode keeps the text being typed (the sig becomes where the next add goes); with no window
// open, one opens in browse mode on SigCurrent (not on the first sig). The window comes to the
// front.
void ShowCurrentSigInWindow(TSigApp& app);

// To be called after something outside the sig window changed the list, SigCurrent or a location
// (a random choice, another database, a new active sig location): an open sig window sets its
// buttons from the list again (in browse mode Back iff SigCurrent has a Prev, Forward iff a Next;
// Delete, Choose and Last need a current sig, Choose an active sig location too) and, in browse
// mode, shows SigCurrent. Does nothing while no sig window is open.
void SigCurrentChanged();

}  // namespace wrenlist
