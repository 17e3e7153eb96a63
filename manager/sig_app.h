#pragma once

#include "manager/command_context.h"
#include "tv/app/application.h"

namespace sigdata {
struct SigState;
}

namespace wrenlist {

// The application object of wrenlist. Its constructor runs the whole start-up sequence: it reads
// SIGSDB.CFG before the screen starts, builds the screen, hides a clipboard window on the
// desktop, warns about each location that is not set (disabling the commands that cannot work)
// and loads the sig database. It returns once every start-up box has been closed.
class TSigApp : public tv::TApplication {
  public:
    // The program works on `state`, which outlives it.
    explicit TSigApp(sigdata::SigState& state);
    ~TSigApp() override;

    void HandleEvent(tv::TEvent& event) override;
    void InitMenuBar() override;
    // Also keeps Find Sig and Find Next enabled exactly while the list holds a sig.
    void Idle() override;

    // What the menu commands are given: this program's dialogs, windows and boxes, and its state.
    const CommandContext& commandContext() const { return commands_; }

  private:
    void makeClipboard();
    void warnAboutLocations();
    // The action for one of the program's menu commands; false when it is not one of them.
    bool dispatchCommand(std::uint16_t command);

    sigdata::SigState& state_;
    std::string importFolder_;  // where the next import's file dialog starts
    CommandContext commands_;
};

}  // namespace wrenlist
