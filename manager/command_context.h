#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "tv/app/message_box.h"

namespace tv {
class TProgram;
class TWindow;
}  // namespace tv
namespace sigdata {
struct SigState;
}

namespace wrenlist {

// What a menu command uses of the program it runs in: running a dialog, putting a window on the
// desktop, the message boxes it shows, and the sig state it works on. The application makes one
// for its commands; the commands keep nothing of it.
class CommandContext {
  public:
    CommandContext(tv::TProgram& program, sigdata::SigState& state, std::string& importFolder)
        : program_(program), state_(state), importFolder_(importFolder) {}

    sigdata::SigState& state() const { return state_; }
    // The folder of the file chosen last for an import in this run; the next import starts there.
    std::string& importFolder() const { return importFolder_; }

    // Runs the dialog modally with its data record (nullptr for none), deletes it and returns
    // the command it ended with; cmCancel when it could not be run.
    std::uint16_t executeDialog(tv::TDialog* dialog, void* data) const;
    // Runs a file dialog (its file name field starting with `start`, "*.*" for the current
    // folder) with the given title, buttons (fdXxx) and history list; the chosen path, or nullopt
    // when it was cancelled.
    std::optional<std::string> chooseFile(std::string start, std::string_view title,
                                          std::uint16_t options, int historyId) const;
    // Puts the window on the desktop in front; nullptr when the desktop refused it, which
    // deletes it.
    tv::TWindow* insertWindow(tv::TWindow* window) const;

    // The windowing layer's message boxes (tv/app/message_box.h).
    std::uint16_t messageBox(std::string_view text, std::uint16_t flags,
                             std::initializer_list<tv::FormatArg> params = {}) const;
    std::uint16_t messageBoxRect(const tv::TRect& bounds, std::string_view text,
                                 std::uint16_t flags,
                                 std::initializer_list<tv::FormatArg> params = {}) const;
    std::uint16_t messageBoxButtons(const tv::TRect& bounds, std::string_view text,
                                    std::uint16_t type,
                                    std::initializer_list<tv::BoxButtonChoice> buttons,
                                    std::initializer_list<tv::FormatArg> params = {}) const;

  private:
    tv::TProgram& program_;
    sigdata::SigState& state_;
    std::string& importFolder_;
};

}  // namespace wrenlist
