#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "screen_cells.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace wren_test {
namespace {

const std::string kMenuBar = "  File  Edit  Sigs  Choose Sig  Help";
const std::string kStatusLine = " Alt-X Exit";
const std::string kDesktop = "\u2591";
const std::string kCloseIcon = "[\u25a0]";

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// wrenlist in a folder with the demo data; the shell notes its exit status afterwards.
class Wrenlist {
  public:
    Wrenlist(const std::string& term, int width, int height) {
        for (const char* name : {kConfigFileName, "SIGS.DB", "EMAIL.INF"}) {
            std::filesystem::copy_file(std::filesystem::path(WREN_DEMO_DIR) / name,
                                       dir.path() / name);
        }
        SessionSetup setup{dir.path(), width, height, term, {}};
        pane = std::make_unique<TmuxSession>(setup, runNotingStatus(WRENLIST_PATH, "status.txt"));
    }
    std::string status() { return waitForStatus(dir.file("status.txt")); }

    wren_test::TempDir dir;
    std::unique_ptr<TmuxSession> pane;
};

// Esc closes a menu, a second Esc leaves the menu bar. Each must stand alone: an Esc followed
// within the escape timeout by more input is read as Alt with that input.
void escapeTwice(TmuxSession& pane) {
    for (int i = 0; i < 2; ++i) {
        pane.keys("Escape");
        pause(150);
    }
}

// A click of the left button at a cell, as an SGR mouse report (1-based on the wire).
void click(TmuxSession& pane, int x, int y) {
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    pane.text("\x1b[<0;" + at + "M");
    pane.text("\x1b[<0;" + at + "m");
}

// Menu bar on top, status line at the bottom, the desktop pattern over every column between.
bool waitForLayout(TmuxSession& pane, int width, int height, std::string& why) {
    const bool ok = poll(10, [&] {
        const ScreenCells cells(pane.capture(true));
        if (cells.height() != height) {
            why = "rows: " + std::to_string(cells.height());
            return false;
        }
        if (cells.text(0).rfind(kMenuBar, 0) != 0) {
            why = "menu bar: " + cells.text(0);
            return false;
        }
        if (cells.text(height - 1).rfind(kStatusLine, 0) != 0) {
            why = "status line: " + cells.text(height - 1);
            return false;
        }
        for (int y = 1; y < height - 1; ++y) {
            const auto& row = cells.row(y);
            int desktop = 0;
            for (const Cell& c : row) desktop += c.text == kDesktop;
            if (desktop != width) {
                why = "desktop row " + std::to_string(y) + ": " + cells.text(y);
                return false;
            }
        }
        return true;
    });
    if (!ok) why += "\n" + pane.capture();
    return ok;
}

// The cell where `needle` first stands, searching every row.
bool locate(TmuxSession& pane, const std::string& needle, int& x, int& y) {
    const ScreenCells cells(pane.capture(true));
    for (y = 0; y < cells.height(); ++y) {
        x = cells.find(y, needle);
        if (x >= 0) return true;
    }
    return false;
}

struct TermCase {
    const char* term;
    int width;
    int height;
};

void PrintTo(const TermCase& t, std::ostream* os) {
    *os << t.term << " " << t.width << "x" << t.height;
}

std::string caseName(const ::testing::TestParamInfo<TermCase>& info) {
    std::string name = info.param.term;
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name + "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class OnTerminal : public ::testing::TestWithParam<TermCase> {
  protected:
    // wrenlist on the case's terminal and size, its first screen laid out.
    void SetUp() override {
        const TermCase& t = GetParam();
        app = std::make_unique<Wrenlist>(t.term, t.width, t.height);
        std::string why;
        ASSERT_TRUE(waitForLayout(*app->pane, t.width, t.height, why)) << why;
    }

    std::unique_ptr<Wrenlist> app;
};

// The first screen, a menu, a dialog, the mouse and a resize, then Alt+X.
TEST_P(OnTerminal, FirstScreenMenusDialogsMouseAndResize) {
    const TermCase& t = GetParam();
    TmuxSession& pane = *app->pane;
    pane.keys("M-s");
    ASSERT_TRUE(pane.waitFor({"Add Sig               F6", "Display Sigs          F8"}))
        << pane.capture();
    escapeTwice(pane);
    ASSERT_TRUE(pane.waitForGone({"Display Sigs"})) << pane.capture();

    pane.keys("F8");
    ASSERT_TRUE(pane.waitFor({"Sig. Window", "A journey of a thousand miles", "Forward", "Last"}))
        << pane.capture();
    const int grownWidth = t.width + 20, grownHeight = t.height + 6;
    ASSERT_TRUE(pane.resize(grownWidth, grownHeight));
    // The window stays, drawn again on the larger screen.
    ASSERT_TRUE(poll(10, [&] {
        const ScreenCells cells(pane.capture(true));
        return cells.height() == grownHeight &&
               cells.text(grownHeight - 1).rfind(kStatusLine, 0) == 0 &&
               pane.capture().find("Sig. Window") != std::string::npos;
    })) << pane.capture();
    int x = 0, y = 0;
    ASSERT_TRUE(locate(pane, kCloseIcon, x, y)) << pane.capture();
    click(pane, x + 1, y);
    ASSERT_TRUE(pane.waitForGone({"Sig. Window"})) << pane.capture();
    std::string why;
    ASSERT_TRUE(waitForLayout(pane, grownWidth, grownHeight, why)) << why;

    // A click on the menu bar opens that menu.
    ASSERT_TRUE(locate(pane, "Help", x, y));
    click(pane, x + 1, y);
    ASSERT_TRUE(pane.waitFor({"About  Alt+A"})) << pane.capture();
    escapeTwice(pane);
    ASSERT_TRUE(pane.waitForGone({"About  Alt+A"})) << pane.capture();

    pane.keys("M-x");
    EXPECT_EQ(app->status(), "0\n") << pane.capture();
}

// The styles of a menu item's label cells, as a set.
std::set<std::string> itemStyles(TmuxSession& pane, const std::string& label) {
    const ScreenCells cells(pane.capture(true));
    for (int y = 0; y < cells.height(); ++y) {
        const int x = cells.find(y, label);
        if (x < 0) continue;
        std::set<std::string> styles;
        for (int k = x; k < x + static_cast<int>(label.size()); ++k) {
            styles.insert(cells.row(y)[static_cast<std::size_t>(k)].style);
        }
        return styles;
    }
    ADD_FAILURE() << label << " not on screen:\n" << pane.capture();
    return {};
}

std::string shown(const std::set<std::string>& styles) {
    std::string s;
    for (const auto& style : styles) s += "[" + style + "]";
    return s;
}

// Without colours (vt100) too, a disabled item, an enabled one and the selected one differ.
TEST_P(OnTerminal, SelectedEnabledAndDisabledMenuItemsLookDifferent) {
    TmuxSession& pane = *app->pane;
    // With no sig window open the Edit menu's items are disabled.
    pane.keys("M-e");
    ASSERT_TRUE(pane.waitFor({"Cut    Shift+Del"})) << pane.capture();
    const auto disabled = itemStyles(pane, "Cut");
    pane.keys("Right");
    ASSERT_TRUE(pane.waitFor({"Delete Sig            F7"})) << pane.capture();
    const auto selected = itemStyles(pane, "Add Sig");
    const auto enabled = itemStyles(pane, "Delete Sig");
    EXPECT_NE(disabled, enabled) << shown(disabled);
    EXPECT_NE(selected, enabled) << shown(selected);
    EXPECT_NE(selected, disabled) << shown(selected);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, OnTerminal,
    ::testing::Values(TermCase{"xterm-256color", 80, 24}, TermCase{"xterm-256color", 80, 25},
                      TermCase{"xterm-256color", 132, 43}, TermCase{"tmux-256color", 80, 24},
                      TermCase{"tmux-256color", 80, 25}, TermCase{"tmux-256color", 132, 43},
                      TermCase{"screen-256color", 80, 24}, TermCase{"screen-256color", 80, 25},
                      TermCase{"screen-256color", 132, 43}, TermCase{"linux", 80, 24},
                      TermCase{"linux", 80, 25}, TermCase{"linux", 132, 43},
                      TermCase{"vt100", 80, 24}, TermCase{"vt100", 80, 25},
                      TermCase{"vt100", 132, 43}),
    caseName);

}  // namespace
}  // namespace wren_test
