#include "manager/command_context.h"

#include "tv/app/program.h"

namespace wrenlist {

std::uint16_t CommandContext::executeDialog(tv::TDialog* dialog, void* data) const {
    return program_.ExecuteDialog(dialog, data);
}

tv::TWindow* CommandContext::insertWindow(tv::TWindow* window) const {
    return program_.InsertWindow(window);
}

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
