// A small program on the terminal backend for the tmux test: a menu bar, the default status
// line, a message box and a dialog with an input line whose text is shown back.

#include <cstdio>
#include <cstring>
#include <string>

#include "tv/app/application.h"
#include "tv/app/message_box.h"
#include "tv/core/screen.h"
#include "tv/menus/menu.h"
#include "tv/menus/menu_bar.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/label.h"

namespace {

using namespace tv;

constexpr std::uint16_t cmShowMessage = 100;
constexpr std::uint16_t cmAskName = 101;

class DemoApp : public TApplication {
  public:
    // Init runs here, in the most derived constructor, because a virtual call made while the base
    // constructor runs would not reach the InitMenuBar override below.
    DemoApp() { Init(); }

    void InitMenuBar() override {
        TRect r = GetExtent();
        r.b.y = r.a.y + 1;
        // Each NewItem takes the item after it as its last argument, so the nesting reads top to
        // bottom: Message, Name..., a line, Exit. The commands given here come back in
        // HandleEvent.
        MenuBar = new TMenuBar(
            r, NewMenu(NewSubMenu(
                   "~F~ile", hcNoContext,
                   NewMenu(NewItem(
                       "~M~essage", "F2", kbF2, cmShowMessage, hcNoContext,
                       NewItem("~N~ame...", "F3", kbF3, cmAskName, hcNoContext,
                               NewLine(NewItem("E~x~it", "Alt+X", kbAltX, cmQuit, hcNoContext))))),
                   NewSubMenu("~E~dit", hcNoContext, NewMenu(StdEditMenuItems())))));
    }

    void HandleEvent(TEvent& event) override {
        TApplication::HandleEvent(event);
        if (event.what != evCommand) return;
        if (event.message.command == cmShowMessage) {
            // The literal is split after \x03, which centres a line, because a hex escape takes
            // every hex digit that follows: joined up, the D and e of Demo would become part of
            // it.
            MessageBox(
                "\x03"
                "Demo message\n\x03"
                "second line",
                mfInformation | mfOKButton);
            ClearEvent(event);
        } else if (event.message.command == cmAskName) {
            askName();
            ClearEvent(event);
        }
    }

  private:
    void askName() {
        auto* dialog = new TDialog(TRect(0, 0, 44, 8), "Name");
        dialog->Options |= ofCentered;
        auto* line = new TInputLine(TRect(10, 2, 40, 3), 60);
        dialog->Insert(line);
        dialog->Insert(new TLabel(TRect(2, 2, 9, 3), "~N~ame:", line));
        dialog->Insert(new TButton(TRect(10, 5, 20, 7), "O~K~", cmOK, bfDefault));
        dialog->Insert(new TButton(TRect(22, 5, 32, 7), "Cancel", cmCancel, bfNormal));
        // One byte more than the input line's limit of 60, for the closing null.
        char name[61] = "";
        if (ExecuteDialog(dialog, name) == cmOK) {
            MessageBox("\x03You typed: %s", mfInformation | mfOKButton, {std::string(name)});
        }
    }
};

}  // namespace

int main() {
    try {
        // Built inside the try, so that a screen that cannot start in the constructor is caught
        // too and ends in a message on stderr and status 1.
        DemoApp app;
        app.Run();
    } catch (const tv::ScreenStartError& failed) {
        std::fprintf(stderr, "tv_demo: %s\n", failed.what());
        return 1;
    }
    return 0;
}
