#pragma once

#include <cstdint>
#include <vector>

#include "manager/sig_app.h"

namespace wren_test {

// TSigApp that notes every command event that reaches its handler, before handling it.
class RecordingSigApp : public wrenlist::TSigApp {
  public:
    using TSigApp::TSigApp;
    void HandleEvent(tv::TEvent& event) override {
        if (event.what == tv::evCommand) commands.push_back(event.message.command);
        TSigApp::HandleEvent(event);
    }

    std::vector<std::uint16_t> commands;
};

}  // namespace wren_test
