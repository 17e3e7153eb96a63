/*
 * Passes requests for dialogs, windows and message boxes on to the program object or to the tv
 * library's free functions and hands their results back unchanged, except that choosing a file
 * turns a cancel into an empty optional.
 */
#include "manager/command_context.h"

#include "manager/messages.h"
#include "tv/app/program.h"
#include "tv/file_dialog/file_dialog.h"

namespace wrenlist {

// The untyped data pointer goes through unchecked, so the caller must match its type to the
// dialog.
std::uint16_t CommandContext::executeDialog(tv::TDialog* dialog, void* data) const {
    return program_.ExecuteDialog(dialog, data);
}

std::optional<std::string> CommandContext::chooseFile(std::string start, std::string_view title,
                                                      std::uint16_t options, int historyId) const {
    auto* dialog = new tv::TFileDialog("*.*", title, kFileNameLabel, options, historyId);
    // The by-value start is both the dialog's data and the result, so the caller's string stays
    // untouched; every command except cmCancel returns what it then holds.
    if (executeDialog(dialog, &start) == tv::cmCancel) return std::nullopt;
    return start;
}

tv::TWindow* CommandContext::insertWindow(tv::TWindow* window) const {
    return program_.InsertWindow(window);
}

// Bypasses program_, unlike the dialog and window calls.
std::uint16_t CommandContext::messageBox(std::string_view text, std::uint16_t flags,
                                         std::initializer_list<tv::FormatArg> params) const {
    return tv::MessageBox(text, flags, params);
}

std::uint16_t CommandContext::messageBoxRect(const tv::TRect& bounds, std::string_view text,
                                             std::uint16_t flags,
                                             std::initializer_list<tv::FormatArg> params) const {
    return tv::MessageBoxRect(bounds, text, flags, params);
}

std::uint16_t CommandContext::messageBoxButtons(const tv::TRect& bounds, std::string_view text,
                                                std::uint16_t type,
                                                std::initializer_list<tv::BoxButtonChoice> buttons,
                                                std::initializer_list<tv::FormatArg> params) const {
    return tv::MessageBoxButtons(bounds, text, type, buttons, params);
}

}  // namespace wrenlist
