/*
 * Builds the menu tree back to front: each item or submenu is given the one that follows it, so
 * Help is made first and File last, and the items within a submenu stand here in the reverse of
 * their screen order. Apart from Exit and the standard edit items, the commands are those that
 * TSigApp's dispatchCommand switches on.
 */
#include "manager/sig_menu.h"

#include "manager/commands.h"
#include "tv/core/commands.h"
#include "tv/core/key_codes.h"
#include "tv/menus/menu.h"

namespace wrenlist {
namespace {

using namespace tv;

// `next` is the bar's following entry, not an item inside this submenu.
TMenuItem* fileMenu(TMenuItem* next) {
    TMenuItem* items = NewItem("E~x~it", "Alt+X", kbAltX, cmQuit, hcNoContext);
    items = NewLine(items);
    items = NewItem("~V~iew file locations", "Alt+V", kbAltV, cmViewLocations, hcNoContext, items);
    items = NewItem("~E~-mail info file", "F5", kbF5, cmEmailInfo, hcNoContext, items);
    items = NewItem("~A~ctive Sig", "F4", kbF4, cmActiveSig, hcNoContext, items);
    items = NewItem("~S~et Sigbase", "F3", kbF3, cmSetSigbase, hcNoContext, items);
    return NewSubMenu("~F~ile", hcNoContext, NewMenu(items), next);
}

TMenuItem* editMenu(TMenuItem* next) {
    return NewSubMenu("~E~dit", hcNoContext, NewMenu(StdEditMenuItems()), next);
}

TMenuItem* sigsMenu(TMenuItem* next) {
    // The shown key text and the key code are separate arguments and must be changed together; an
    // item without a shortcut has "" and kbNoKey.
    TMenuItem* items = NewItem("~E~xport Sigs...", "", kbNoKey, cmExportSigs, hcNoContext);
    items = NewItem("I~m~port Sigs...", "", kbNoKey, cmImportSigs, hcNoContext, items);
    items = NewLine(items);
    items = NewItem("Find ~N~ext", "Ctrl+G", kbCtrlG, cmFindNext, hcNoContext, items);
    items = NewItem("~F~ind Sig...", "Ctrl+F", kbCtrlF, cmFindSig, hcNoContext, items);
    items = NewLine(items);
    items = NewItem("~U~ndo Last Change", "Alt+U", kbAltU, cmUndoChange, hcNoContext, items);
    items = NewItem("~S~ave Changed Sig", "F2", kbF2, cmSaveChangedSig, hcNoContext, items);
    items = NewLine(items);
    // TSigApp answers this and Delete Sig alike, by opening the sig window to browse.
    items = NewItem("D~i~splay Sigs", "F8", kbF8, cmDisplaySigs, hcNoContext, items);
    items = NewItem("~D~elete Sig", "F7", kbF7, cmDeleteSig, hcNoContext, items);
    items = NewItem("~A~dd Sig", "F6", kbF6, cmAddSig, hcNoContext, items);
    return NewSubMenu("~S~igs", hcNoContext, NewMenu(items), next);
}

TMenuItem* chooseSigItem(TMenuItem* next) {
    return NewItem("~C~hoose Sig", "F9", kbF9, cmChooseSig, hcNoContext, next);
}

TMenuItem* helpMenu() {
    return NewSubMenu("~H~elp", hcNoContext,
                      NewMenu(NewItem("~A~bout", "Alt+A", kbAltA, cmAbout, hcNoContext)));
}

}  // namespace

TMenu* NewSigMenu() {
    return NewMenu(fileMenu(editMenu(sigsMenu(chooseSigItem(helpMenu())))));
}

}  // namespace wrenlist
