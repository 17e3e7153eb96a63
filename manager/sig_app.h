#pragma once

#include "tv/app/application.h"

namespace tv {
class TEditWindow;
}

namespace wrenlist {

class TSigWindow;
class TLocationsWindow;

// The application object of wrenlist. Its constructor runs the whole start-up sequence: it reads
// SIGSDB.CFG before the screen starts, builds the screen, hides a clipboard window on the
// desktop, warns about each location that is not set (disabling the commands that cannot work)
// and loads the sig database. It returns once every start-up box has been closed.
class TSigApp : public tv::TApplication {
  public:
    TSigApp();
    ~TSigApp() override;

    void HandleEvent(tv::TEvent& event) override;
    void InitMenuBar() override;
    // Also keeps Find Sig and Find Next enabled exactly while the list holds a sig.
    void Idle() override;

    // References only: windows belong to the desktop once inserted, and these are not cleared
    // when a window closes. SigWindow and LocationsWindow may be read only after their ping was
    // answered (an open window of that kind exists); ClipWindow is not read after start-up.
    tv::TEditWindow* ClipWindow = nullptr;
    TSigWindow* SigWindow = nullptr;
    TLocationsWindow* LocationsWindow = nullptr;

  private:
    void makeClipboard();
    void warnAboutLocations();
    // The action for one of the program's menu commands; false when it is not one of them.
    bool dispatchCommand(std::uint16_t command);
};

}  // namespace wrenlist
