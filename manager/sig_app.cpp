#include "manager/sig_app.h"

#include <string>
#include <string_view>

#include "manager/about_box.h"
#include "manager/commands.h"
#include "manager/export_command.h"
#include "manager/find_command.h"
#include "manager/import_command.h"
#include "manager/location_commands.h"
#include "manager/messages.h"
#include "manager/reports.h"
#include "manager/sig_menu.h"
#include "manager/sig_window_openings.h"
#include "manager/undo_command.h"
#include "manager/unsaved_changes.h"
#include "sigdata/sigdata.h"
#include "tv/app/desktop.h"
#include "tv/app/message_box.h"
#include "tv/editor/clipboard.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/editor_dialog.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"

namespace wrenlist {

using namespace tv;

TSigApp::TSigApp(sigdata::SigState& state)
    : state_(state), commands_(*this, state, importFolder_) {
    // No heap cap to set: views and sigs come from the process's own heap.
    EditorDialog = StdEditorDialog;
    UseManagerReports(state_);
    // Before the screen starts, so that a read error in SIGSDB.CFG stops on a plain terminal.
    // ConfigFound says whether it was read; warnAboutLocations tells the user.
    static_cast<void>(sigdata::ReadConfig(state_));
    Init();
    // Nothing is changed or edited yet; Idle follows the list and the memo from here on.
    DisableCommands({cmSaveChangedSig, cmUndoChange});
    makeClipboard();
    warnAboutLocations();
}

TSigApp::~TSigApp() = default;

void TSigApp::makeClipboard() {
    TRect extent = Desktop->GetExtent();
    auto* window = new TEditWindow(extent, "", wnNoNumber);
    // ValidView deletes a window it rejects; the program then runs without a clipboard.
    if (ValidView(window) == nullptr) return;
    window->Hide();
    InsertWindow(window);
    // The window is reached through its editor from here on.
    Clipboard = window->Editor;
    Clipboard->CanUndo = false;
}

namespace {

// A location's start-up warning; one line more, in a taller box, when its line in SIGSDB.CFG was
// too long to be a location.
void warnAboutLocation(std::string_view warning, bool lineTooLong) {
    constexpr std::uint16_t flags = mfWarning | mfOKButton;
    if (!lineTooLong) {
        MessageBox(warning, flags);
        return;
    }
    const std::size_t afterTitle = warning.find('\n') + 1;
    std::string text(warning.substr(0, afterTitle));
    text += '\x03';
    text += kConfigLineTooLong;
    text += '\n';
    text += warning.substr(afterTitle);
    MessageBoxRect(TRect(0, 0, 40, 10), text, flags);
}

}  // namespace

void TSigApp::warnAboutLocations() {
    constexpr std::uint16_t warning = mfWarning | mfOKButton;
    const sigdata::ConfigLinesTooLong& tooLong = state_.ConfigTooLong;
    if (!state_.ConfigFound) MessageBox(kNoConfigWarning, warning);
    if (state_.SigsDbPath.empty()) {
        warnAboutLocation(kNoSigsDbWarning, tooLong.sigsDb);
        DisableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmChooseSig, cmImportSigs});
    } else {
        // Its I/O error box, if any, shows here, before the boxes that follow.
        sigdata::LoadSigs(state_);
    }
    if (state_.ActiveSigPath.empty()) {
        warnAboutLocation(kNoActiveSigWarning, tooLong.activeSig);
        DisableCommands({cmChooseSig, cmSigChoose});
    }
    if (state_.EmailInfoPath.empty()) warnAboutLocation(kNoEmailInfoWarning, tooLong.emailInfo);
}

void TSigApp::Idle() {
    // Finding and export need a sig; the list changes in many places (add, delete, import, another
    // database), and this runs before every wait for input. So do the memo's edits and the undo
    // history.
    const bool anySig = state_.SigHead != nullptr;
    if (anySig != CommandEnabled(cmFindSig) || anySig != CommandEnabled(cmFindNext) ||
        anySig != CommandEnabled(cmExportSigs)) {
        if (anySig)
            EnableCommands({cmFindSig, cmFindNext, cmExportSigs});
        else
            DisableCommands({cmFindSig, cmFindNext, cmExportSigs});
    }
    const bool undo = sigdata::canUndo(state_);
    if (undo != CommandEnabled(cmUndoChange)) {
        if (undo)
            EnableCommand(cmUndoChange);
        else
            DisableCommand(cmUndoChange);
    }
    FollowMemoEdits();
    // Always in sight while a change stands only in memory.
    if (StatusLine) StatusLine->SetHint(AnyUnsavedChanges(state_) ? std::string(kUnsavedHint) : "");
    TApplication::Idle();
}

void TSigApp::InitMenuBar() {
    // The top line of the screen.
    TRect r = GetExtent();
    r.b.y = r.a.y + 1;
    MenuBar = new TMenuBar(r, NewSigMenu());
}

void TSigApp::HandleEvent(TEvent& event) {
    // Leaving with changes that only memory holds asks first.
    if (event.what == evCommand && event.message.command == cmQuit && !SaveOrDropUnsaved(state_)) {
        ClearEvent(event);
        return;
    }
    TApplication::HandleEvent(event);
    if (event.what == evCommand && dispatchCommand(event.message.command)) ClearEvent(event);
}

bool TSigApp::dispatchCommand(std::uint16_t command) {
    switch (command) {
        case cmSetSigbase:
            SetSigbase(commands_);
            return true;
        case cmActiveSig:
            ChooseActiveSig(commands_);
            return true;
        case cmEmailInfo:
            ChooseEmailInfo(commands_);
            return true;
        case cmViewLocations:
            ViewLocations(commands_);
            return true;
        case cmAddSig:
            OpenSigWindowToAdd(commands_);
            return true;
        case cmDeleteSig:
        case cmDisplaySigs:
            OpenSigWindowToBrowse(commands_);
            return true;
        case cmChooseSig:
            // Every outcome has shown its box (an empty list its warning) by now.
            static_cast<void>(sigdata::ChooseRandomSig(state_));
            SigCurrentChanged();
            return true;
        case cmAbout:
            ShowAboutBox();
            return true;
        case cmFindSig:
            FindSig(commands_);
            return true;
        case cmFindNext:
            FindNextSig(commands_);
            return true;
        case cmImportSigs:
            runImportCommand(commands_);
            return true;
        case cmExportSigs:
            ExportSigs(commands_);
            return true;
        case cmSaveChangedSig:
            SaveChangedSigInWindow();
            return true;
        case cmUndoChange:
            UndoLastChange(commands_);
            return true;
        default:
            return false;
    }
}

}  // namespace wrenlist
