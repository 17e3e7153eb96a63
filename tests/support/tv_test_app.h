#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless_test.h"
#include "tv/app/application.h"
#include "tv/app/desktop.h"
#include "tv/backend/headless_backend.h"
#include "tv/core/utf8.h"
#include "tv/menus/menu.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"

// A small application for screen tests: a menu bar with File, Edit, a plain "~C~hoose" entry
// and Help, the default status line, and a record of the program commands (100..199) it saw.

namespace wren_test {

inline constexpr std::uint16_t cmOpen = 100;
inline constexpr std::uint16_t cmSave = 101;
inline constexpr std::uint16_t cmChoose = 102;
inline constexpr std::uint16_t cmAbout = 103;
inline constexpr std::uint16_t cmPing = 150;

class TestApp : public tv::TApplication {
  public:
    TestApp() { Init(); }

    void InitMenuBar() override {
        using namespace tv;
        TRect r = GetExtent();
        r.b.y = r.a.y + 1;
        MenuBar = new TMenuBar(
            r, NewMenu(NewSubMenu(
                   "~F~ile", hcNoContext,
                   NewMenu(NewItem(
                       "~O~pen", "F3", kbF3, cmOpen, hcNoContext,
                       NewItem("~S~ave", "F2", kbF2, cmSave, hcNoContext,
                               NewLine(NewItem("E~x~it", "Alt+X", kbAltX, cmQuit, hcNoContext))))),
                   NewSubMenu("~E~dit", hcNoContext, NewMenu(StdEditMenuItems()),
                              NewItem("~C~hoose", "F9", kbF9, cmChoose, hcNoContext,
                                      NewSubMenu("~H~elp", hcNoContext,
                                                 NewMenu(NewItem("~A~bout", "Alt+A", kbAltA,
                                                                 cmAbout, hcNoContext))))))));
    }

    void HandleEvent(tv::TEvent& event) override {
        tv::TApplication::HandleEvent(event);
        if (event.what == tv::evCommand && event.message.command >= 100 &&
            event.message.command < 200) {
            commands.push_back(event.message.command);
            ClearEvent(event);
        }
    }

    std::vector<std::uint16_t> commands;
};

// The screen at one moment, kept for later checks.
struct Snapshot {
    tv::CellBuffer cells;
    bool empty() const { return cells.width() == 0; }
    // Columns x..x+w-1 of row y, as text and as attribute letters.
    std::string text(int x, int y, int w) const { return cells.text(x, y, w); }
    std::string attrs(int x, int y, int w) const { return cells.letters(x, y, w); }
    std::string row(int y) const { return cells.rowText(y); }
};

// Each test gets a fresh 80x25 headless screen and the test application on it.
using TvTest = wren_test::HeadlessTest<TestApp>;

}  // namespace wren_test
