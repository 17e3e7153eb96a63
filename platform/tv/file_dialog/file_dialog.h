#pragma once

#include <string>
#include <string_view>

#include "tv/file_dialog/dir_listing.h"
#include "tv/widgets/dialog.h"

// The file dialog: a name line with its history, the list of the current directory (".." and
// the directories first, each with a trailing "/", then the files that match the wildcard,
// sorted), a pane with the directory and the focused entry's size and date, and the buttons.
//
// Run it with ExecuteDialog and a std::string as the data record. The name line starts as the
// string ("*.*" shows the current directory). Entering a directory (Enter or a double click on
// it, or its path typed into the name line) or typing a wildcard changes what is listed and
// goes on; a file - chosen in the list or typed, existing or not - ends the dialog with
// cmFileOpen, and the string becomes the file's absolute, normalised path, of whatever length.
// A path whose directory does not exist is refused with a message. Cancel or Esc ends it with
// cmCancel and leaves the string as it was. The chosen path is added to the history list.

namespace tv {

class TInputLine;
class TFileList;
class TFileInfoPane;

// Options.
inline constexpr std::uint16_t fdOKButton = 0x0001;       // "O~K~"
inline constexpr std::uint16_t fdOpenButton = 0x0002;     // "~O~pen"
inline constexpr std::uint16_t fdReplaceButton = 0x0004;  // "~R~eplace", ends with cmFileReplace
inline constexpr std::uint16_t fdNoLoadDir = 0x0100;      // no listing until SetData
inline constexpr std::uint16_t fdHomeTilde = 0x0200;      // a leading "~/" is the home folder

// Commands that end the dialog with a choice. Above 255, so they are never disabled.
inline constexpr std::uint16_t cmFileOpen = 1001;
inline constexpr std::uint16_t cmFileReplace = 1002;

class TFileDialog : public TDialog {
  public:
    TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
                std::uint16_t options, int histId);

    void HandleEvent(TEvent& event) override;

    // rec is a std::string: SetData reads the name to start with, GetData writes the path
    // chosen.
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    std::size_t DataSize() override;

    // Lists the current directory anew.
    void ReadDirectory();
    // Acts on a name as if typed into the name line and accepted.
    void AcceptName(std::string_view name, std::uint16_t command);

    std::string Directory;  // absolute, normalised
    std::string WildCard;
    std::string ChosenPath;
    int HistoryId;
    std::uint16_t DialogOptions;

    TInputLine* FileName;
    TFileList* FileList;
    TFileInfoPane* Info;

  private:
    void showDirectory(std::string directory, std::string wildcard);
    void choose(std::string path, std::uint16_t command);
    void entryFocused(int item);
    void entryChosen(int item);
    void updateInfo();
    // The name as typed, with "~/" as the home folder when the dialog was asked to.
    std::string expanded(std::string_view name) const;
};

}  // namespace tv
