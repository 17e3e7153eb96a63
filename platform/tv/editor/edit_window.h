#pragma once

#include <string>
#include <string_view>

#include "tv/editor/editor.h"
#include "tv/widgets/window.h"

// A window holding one editor that fills it. The file name is only its title ("Untitled" when
// empty, "Clipboard" while its editor is the clipboard); no file is read or written. Made
// hidden, it serves as the clipboard: a hidden edit window takes no events, and its editor
// never counts as modified for closing or quitting.

namespace tv {

inline constexpr std::size_t kEditWindowBufSize = 65520;

class TEditWindow : public TWindow {
  public:
    TEditWindow(const TRect& bounds, std::string_view fileName, short number);

    void HandleEvent(TEvent& event) override;
    std::string GetTitle(int maxColumns) override;

    std::string FileName;
    TEditor* Editor;
};

}  // namespace tv
