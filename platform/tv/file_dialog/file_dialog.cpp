/*
 * Runs the file dialog: it builds the controls, turns names and list choices into either a new
 * listing or a final path, and exchanges that path as a std::string. Typed names go through
 * AcceptName and interpretTypedName, while list choices go straight to entryChosen; both end in
 * showDirectory, which keeps the dialog open, or choose, which closes it. Directory and WildCard
 * are the shared state behind the list and the info pane, so they must be set before ReadDirectory
 * is called.
 */
#include "tv/file_dialog/file_dialog.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "tv/app/message_box.h"
#include "tv/file_dialog/file_dialog_info.h"
#include "tv/file_dialog/file_dialog_list.h"
#include "tv/file_dialog/file_dialog_name.h"
#include "tv/file_dialog/file_dialog_path.h"
#include "tv/widgets/button.h"
#include "tv/widgets/history.h"
#include "tv/widgets/history_list.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/label.h"

namespace tv {

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 20;
constexpr int kNameMaxLen = 1023;

// Falls back to the root when getcwd fails, so Directory is absolute from the start.
std::string currentDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
    return normalisePath(buffer.data(), "/");
}

}  // namespace

// The controls must exist before ReadDirectory runs at the end, since it fills FileList and then
// updates Info.
TFileDialog::TFileDialog(std::string_view wildCard, std::string_view title,
                         std::string_view inputName, std::uint16_t options, int histId)
    : TDialog(TRect(0, 0, kWidth, kHeight), title),
      Directory(currentDirectory()),
      WildCard(wildCard.empty() ? "*.*" : wildCard),
      HistoryId(histId),
      DialogOptions(options) {
    Options |= ofCentered;

    FileName = new TInputLine(TRect(3, 3, 44, 4), kNameMaxLen);
    FileName->SetText(WildCard);
    Insert(FileName);
    Insert(new TLabel(TRect(2, 2, 3 + CStrLen(inputName), 3), inputName, FileName));
    Insert(new THistory(TRect(44, 3, 47, 4), FileName, histId));

    FileList = new TFileList(TRect(3, 6, 47, 15));
    FileList->OnFocus = [this](int item) { entryFocused(item); };
    FileList->OnSelect = [this](int item) { entryChosen(item); };
    Insert(FileList);
    Insert(new TLabel(TRect(2, 5, 9, 6), "Fi~l~es", FileList));

    int y = 3;
    bool haveDefault = false;
    // Stacks buttons three rows apart and makes the first one the default. With fdOKButton and
    // fdOpenButton, OK stands at row 3, Open at 6 and Cancel at 9.
    const auto addButton = [&](std::string_view text, std::uint16_t command) {
        Insert(new TButton(TRect(48, y, 58, y + 2), text, command,
                           haveDefault ? bfNormal : bfDefault));
        haveDefault = true;
        y += 3;
    };
    if (options & fdOKButton) addButton("O~K~", cmFileOpen);
    if (options & fdOpenButton) addButton("~O~pen", cmFileOpen);
    if (options & fdReplaceButton) addButton("~R~eplace", cmFileReplace);
    Insert(new TButton(TRect(48, y, 58, y + 2), "Cancel", cmCancel, bfNormal));

    Info = new TFileInfoPane(TRect(1, 16, kWidth - 1, 18));
    Insert(Info);

    FileName->Select();
    if ((options & fdNoLoadDir) == 0) ReadDirectory();
}

void TFileDialog::ReadDirectory() {
    FileList->NewList(listDirectory(Directory, WildCard));
    updateInfo();
}

void TFileDialog::updateInfo() {
    Info->Update(Directory, WildCard, FileList->FocusedEntry());
}

// The strings are taken by value because callers may pass WildCard itself. The name line is reset
// to the wildcard, replacing whatever name led here.
void TFileDialog::showDirectory(std::string directory, std::string wildcard) {
    Directory = std::move(directory);
    WildCard = std::move(wildcard);
    FileName->SetText(WildCard);
    FileName->DrawView();
    ReadDirectory();
}

// ChosenPath is stored before EndModal because GetData hands out that member, not the text of the
// name line, which is created with a limit of kNameMaxLen.
void TFileDialog::choose(std::string path, std::uint16_t command) {
    ChosenPath = std::move(path);
    FileName->SetText(ChosenPath);
    historyAdd(HistoryId, ChosenPath);
    EndModal(command);
}

// Leading blanks are skipped because withHomeFolder looks for the tilde at the very first
// character. An unset HOME is passed as an empty string, which leaves the name unexpanded.
std::string TFileDialog::expanded(std::string_view name) const {
    if ((DialogOptions & fdHomeTilde) == 0) return std::string(name);
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string(name);
    const char* home = std::getenv("HOME");
    return withHomeFolder(name.substr(first), home ? home : "");
}

// command matters only when a file is chosen, where it becomes the dialog's result. A bad
// directory shows a message and leaves the listing and the name line alone.
void TFileDialog::AcceptName(std::string_view name, std::uint16_t command) {
    TypedName typed = interpretTypedName(expanded(name), Directory, WildCard);
    switch (typed.kind) {
        case TypedName::Kind::showDirectory:
            showDirectory(std::move(typed.directory), std::move(typed.wildcard));
            break;
        case TypedName::Kind::chooseFile:
            choose(std::move(typed.path), command);
            break;
        case TypedName::Kind::badDirectory:
            MessageBox("\003No such directory:\n\003%s", mfError | mfOKButton, {typed.directory});
            break;
    }
}

void TFileDialog::entryFocused(int item) {
    const DirEntry& entry = FileList->Entries()[static_cast<std::size_t>(item)];
    // The name line follows the list only while the list has the focus, so a focus change made
    // from elsewhere does not overwrite what was typed. The info pane is updated either way.
    if (FileList->GetState(sfFocused)) {
        FileName->SetText(entryLabel(entry));
        FileName->DrawView();
    }
    updateInfo();
}

void TFileDialog::entryChosen(int item) {
    const DirEntry& entry = FileList->Entries()[static_cast<std::size_t>(item)];
    if (entry.isDirectory) {
        // entry refers to storage that NewList replaces, so the new path is built as a string of
        // its own before the listing changes.
        showDirectory(normalisePath(entry.name, Directory), WildCard);
    } else {
        // A choice in the list ends with cmFileOpen even when the dialog offers a Replace button.
        choose(joinPath(Directory, entry.name), cmFileOpen);
    }
}

void TFileDialog::HandleEvent(TEvent& event) {
    // The chosen path goes into the history, not whatever the name line holds when a button
    // is pressed.
    if (event.what == evBroadcast && event.message.command == cmRecordHistory) {
        ClearEvent(event);
        return;
    }
    // The base class goes first, so that a command it leaves in event while handling a key or
    // click can be picked up below in the same call.
    TDialog::HandleEvent(event);
    if (event.what == evCommand &&
        (event.message.command == cmFileOpen || event.message.command == cmFileReplace)) {
        // Copied before ClearEvent, so the value does not depend on what clearing leaves in the
        // event.
        const std::uint16_t command = event.message.command;
        ClearEvent(event);
        AcceptName(FileName->Text(), command);
    }
}

void TFileDialog::GetData(void* rec) {
    *static_cast<std::string*>(rec) = ChosenPath;
}

void TFileDialog::SetData(const void* rec) {
    const std::string& name = *static_cast<const std::string*>(rec);
    const TypedName typed = interpretTypedName(expanded(name), Directory, WildCard);
    if (typed.kind == TypedName::Kind::showDirectory) {
        showDirectory(typed.directory, typed.wildcard);
        return;
    }
    if (typed.kind == TypedName::Kind::chooseFile) {
        Directory = typed.directory;
        ReadDirectory();
    }
    FileName->SetText(name);
    FileName->DrawView();
}

// The record is a live std::string object, not a block of characters, so its size says nothing
// about the length of the path.
std::size_t TFileDialog::DataSize() {
    return sizeof(std::string);
}

}  // namespace tv
