#pragma once

namespace wrenlist {

class CommandContext;
class TSigWindow;

// The sig window's openings: each brings an open sig window forward (found by cmSigWindowPing)
// or makes a new one and inserts it into the desktop, then sets the mode's command states, and
// returns the window. A window that the desktop discards ends the opening quietly, with nullptr.
TSigWindow* OpenSigWindowToAdd(const CommandContext& context);     // cmAddSig
TSigWindow* OpenSigWindowToBrowse(const CommandContext& context);  // cmDeleteSig and cmDisplaySigs

// Shows SigCurrent after it was moved by a search: an open window in browse mode shows it, one in
// add mode keeps the text being typed (the sig becomes where the next add goes); with no window
// open, one opens in browse mode on SigCurrent (not on the first sig). The window comes to the
// front. Returns the window, or nullptr as the openings do.
TSigWindow* ShowCurrentSigInWindow(const CommandContext& context);

// To be called after something outside the sig window changed the list, SigCurrent or a location
// (a random choice, another database, a new active sig location): an open sig window sets its
// buttons from the list again (in browse mode Back iff SigCurrent has a Prev, Forward iff a Next;
// Delete, Choose and Last need a current sig, Choose an active sig location too) and, in browse
// mode, shows SigCurrent. Does nothing while no sig window is open.
void SigCurrentChanged();

// Shows where an undo changed the list: as ShowCurrentSigInWindow, except that an open window in
// add mode with nothing typed turns to browsing, so the sig put back (or the neighbour of the one
// taken out) shows.
TSigWindow* ShowUndoneChange(const CommandContext& context);

// Sigs > Save Changed Sig, for the open sig window (the command may reach the application while
// another window is in front).
void SaveChangedSigInWindow();

// Before each wait for input: Save Changed Sig is enabled exactly while an open sig window's memo
// differs from the sig it shows, and the window's frame says so.
void FollowMemoEdits();

}  // namespace wrenlist
