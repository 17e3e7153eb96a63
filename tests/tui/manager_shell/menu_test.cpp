/*
 * Checks the menu twice: as drawn on the screen and as a tree of items in memory. For the screen,
 * a queued key opens a submenu, a queued step copies the lines while it is down, and helpers cut
 * the box out and split each row into name and key text. The tree test walks what NewSigMenu()
 * returns and compares the fields the screen can't show. The last test reads the attribute letters
 * to see that disabled commands are drawn dimmed.
 */
#include "tv/menus/menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "manager/commands.h"
#include "manager/sig_menu.h"
#include "manager_harness/sig_app_harness.h"
#include "tv/menus/menu_bar.h"

namespace wren_test {
namespace {

using namespace wrenlist;

// Serves both as the expected row in the table and as the result of parsing the screen, so the two
// can be compared field by field.
struct ItemRow {
    std::string name;  // as shown, without the tildes
    std::string key;   // the key text at the right, or empty
};

struct SubMenuCase {
    const char* name;
    std::uint16_t altKey;
    std::vector<ItemRow> items;  // an empty name is a separator line
};
void PrintTo(const SubMenuCase& c, std::ostream* os) {
    *os << c.name;
}

// The key column is compared as text, separately from the key code that works the item. Undo shows
// no key text here, although the tree test expects kbAltBack as its code.
const SubMenuCase kSubMenus[] = {
    {"File",
     tv::kbAltF,
     {{"Set Sigbase", "F3"},
      {"Active Sig", "F4"},
      {"E-mail info file", "F5"},
      {"View file locations", "Alt+V"},
      {"", ""},
      {"Exit", "Alt+X"}}},
    {"Edit",
     tv::kbAltE,
     {{"Undo", ""},
      {"", ""},
      {"Cut", "Shift+Del"},
      {"Copy", "Ctrl+Ins"},
      {"Paste", "Shift+Ins"},
      {"Clear", "Ctrl+Del"}}},
    {"Sigs",
     tv::kbAltS,
     {{"Add Sig", "F6"},
      {"Delete Sig", "F7"},
      {"Display Sigs", "F8"},
      {"", ""},
      {"Save Changed Sig", "F2"},
      {"Undo Last Change", "Alt+U"},
      {"", ""},
      {"Find Sig...", "Ctrl+F"},
      {"Find Next", "Ctrl+G"},
      {"", ""},
      {"Import Sigs...", ""},
      {"Export Sigs...", ""}}},
    {"Help", tv::kbAltH, {{"About", "Alt+A"}}},
};

// The rows of the menu box that drops from the bar (its top frame is row 1), down to its bottom
// frame.
std::vector<std::string> menuBoxRows(const std::vector<std::string>& screen) {
    std::vector<std::string> rows;
    // Row 0 is the bar and row 1 the top frame, so the items begin at row 2. The six rows of the
    // File menu are 2 to 7, and the corner in row 8 ends the loop. Without a corner, all rows down
    // to the last are returned.
    for (std::size_t y = 2; y < screen.size(); ++y) {
        const std::string& row = screen[y];
        if (row.find("\u2514", 0) != std::string::npos) break;  // the bottom left corner
        rows.push_back(row);
    }
    return rows;
}

// Splits "│ Name      Key │" into its name and key.
ItemRow parseItemRow(const std::string& row) {
    // Takes blanks off both ends: in "  About " the first letter is at 2 and the last at 6, giving
    // substr(2, 5). A string of blanks gives an empty one, which also keeps npos out of the
    // arithmetic below.
    const auto strip = [](std::string s) {
        const auto first = s.find_first_not_of(' ');
        if (first == std::string::npos) return std::string();
        return s.substr(first, s.find_last_not_of(' ') - first + 1);
    };
    std::string inner = row;
    // This character takes three bytes in UTF-8, so the cut below must skip side.size() bytes and
    // not one.
    const std::string side = "\u2502";
    const auto left = inner.find(side);
    const auto right = inner.rfind(side);
    // With no side, or only one, the row is not a menu item. The "?" in front keeps it from
    // matching an expected name and leaves the row readable in the failure message.
    if (left == std::string::npos || right == left) return {"?" + row, ""};
    inner = inner.substr(left + side.size(), right - left - side.size());
    inner = strip(inner);
    // Two blanks in a row mark the gap between the columns, as names hold only single ones. In
    // "Set Sigbase      F3" the gap is at 11, which leaves "Set Sigbase" and, once stripped, "F3".
    const auto gap = inner.find("  ");
    if (gap == std::string::npos) return {inner, ""};
    return {strip(inner.substr(0, gap)), strip(inner.substr(gap))};
}

class SubMenus : public SigAppTest, public ::testing::WithParamInterface<SubMenuCase> {};

TEST_P(SubMenus, ShowTheirItemsInOrderWithTheirKeys) {
    start();
    std::vector<std::string> screen;
    harness.thenKey(GetParam().altKey, tv::kbAltShift);
    // The lines have to be copied in this step, while the menu is down; after Run() the loop is
    // over and the menu with it.
    harness.then([&screen](tv::HeadlessBackend& b) { screen = b.lines(); });
    app->Run();

    ASSERT_FALSE(screen.empty());
    std::vector<ItemRow> shown;
    for (const std::string& row : menuBoxRows(screen)) {
        // Tested before parsing, since a separator has no plain side characters and would come
        // back as a "?" row.
        if (row.find("\u251C") != std::string::npos) {  // a separator's left end
            shown.push_back({"", ""});
            continue;
        }
        shown.push_back(parseItemRow(row));
    }
    // Must be an ASSERT: the loop below indexes both lists with the same i.
    ASSERT_EQ(shown.size(), GetParam().items.size()) << ::testing::PrintToString(screen);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].name, GetParam().items[i].name) << "row " << i;
        EXPECT_EQ(shown[i].key, GetParam().items[i].key) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, SubMenus, ::testing::ValuesIn(kSubMenus),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using MenuBar = SigAppTest;

TEST_F(MenuBar, HoldsTheFiveEntriesOnTheTopLine) {
    start();
    const std::string top = harness.screen().line(0);
    std::size_t at = 0;
    for (const char* entry : {"File", "Edit", "Sigs", "Choose Sig", "Help"}) {
        const auto found = top.find(entry, at);
        ASSERT_NE(found, std::string::npos) << entry << " in \"" << top << "\"";
        // Each search starts to the right of the last hit, so the entries must also be in this
        // order and not merely present.
        at = found + 1;
    }
}

// The tree as built: commands, key codes and help contexts, which the screen does not show.
TEST_F(MenuBar, ItemsCarryTheirCommandsKeyCodesAndHelpContexts) {
    struct Expected {
        const char* name;
        std::uint16_t keyCode, command, helpCtx;
    };
    // The order is that of the walk below, with submenus flattened: 6 File, 6 Edit and 12 Sigs
    // entries, then Choose Sig and About, 26 in all. Entries with an empty name and zeros are
    // separators, which are items of the tree too.
    const std::vector<Expected> expected = {
        {"~S~et Sigbase", tv::kbF3, cmSetSigbase, 0},
        {"~A~ctive Sig", tv::kbF4, cmActiveSig, 0},
        {"~E~-mail info file", tv::kbF5, cmEmailInfo, 0},
        {"~V~iew file locations", tv::kbAltV, cmViewLocations, 0},
        {"", 0, 0, 0},
        {"E~x~it", tv::kbAltX, tv::cmQuit, 0},
        {"~U~ndo", tv::kbAltBack, tv::cmUndo, tv::hcUndo},
        {"", 0, 0, 0},
        {"Cu~t~", tv::kbShiftDel, tv::cmCut, tv::hcCut},
        {"~C~opy", tv::kbCtrlIns, tv::cmCopy, tv::hcCopy},
        {"~P~aste", tv::kbShiftIns, tv::cmPaste, tv::hcPaste},
        {"C~l~ear", tv::kbCtrlDel, tv::cmClear, tv::hcClear},
        {"~A~dd Sig", tv::kbF6, cmAddSig, 0},
        {"~D~elete Sig", tv::kbF7, cmDeleteSig, 0},
        {"D~i~splay Sigs", tv::kbF8, cmDisplaySigs, 0},
        {"", 0, 0, 0},
        {"~S~ave Changed Sig", tv::kbF2, cmSaveChangedSig, 0},
        {"~U~ndo Last Change", tv::kbAltU, cmUndoChange, 0},
        {"", 0, 0, 0},
        {"~F~ind Sig...", tv::kbCtrlF, cmFindSig, 0},
        {"Find ~N~ext", tv::kbCtrlG, cmFindNext, 0},
        {"", 0, 0, 0},
        {"I~m~port Sigs...", tv::kbNoKey, cmImportSigs, 0},
        {"~E~xport Sigs...", tv::kbNoKey, cmExportSigs, 0},
        {"~C~hoose Sig", tv::kbF9, cmChooseSig, 0},
        {"~A~bout", tv::kbAltA, cmAbout, 0},
    };
    // The test owns this tree and has to dispose of it. The pointers gathered in items lead into
    // it, so they must not be used after DisposeMenu().
    tv::TMenu* menu = NewSigMenu();
    std::vector<std::string> bar;
    std::vector<const tv::TMenuItem*> items;
    for (const tv::TMenuItem* top = menu->items; top; top = top->next) {
        bar.push_back(top->name);
        EXPECT_EQ(top->helpCtx, 0) << top->name;
        // An entry with no submenu is a command in its own right. Choose Sig is the one on this
        // bar, and so it sits between the Sigs items and About in the flat list.
        if (!top->subMenu) {
            items.push_back(top);
            continue;
        }
        for (const tv::TMenuItem* item = top->subMenu->items; item; item = item->next) {
            items.push_back(item);
        }
    }
    EXPECT_EQ(bar,
              (std::vector<std::string>{"~F~ile", "~E~dit", "~S~igs", "~C~hoose Sig", "~H~elp"}));
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->name, expected[i].name) << i;
        EXPECT_EQ(items[i]->keyCode, expected[i].keyCode) << expected[i].name;
        EXPECT_EQ(items[i]->command, expected[i].command) << expected[i].name;
        EXPECT_EQ(items[i]->helpCtx, expected[i].helpCtx) << expected[i].name;
    }
    tv::DisposeMenu(menu);
}

TEST_F(MenuBar, DisabledSigCommandsShowDimmed) {
    // No SIGSDB.CFG: Add, Delete, Display and Choose Sig are disabled.
    start();
    std::vector<std::string> sigsScreen;
    std::vector<std::string> sigsAttrs;
    harness.thenKey(tv::kbAltS, tv::kbAltShift);
    // Text and attributes are taken in the same step, so index y means the same row in both.
    harness.then([&](tv::HeadlessBackend& b) {
        sigsScreen = b.lines();
        for (int y = 0; y < b.size().y; ++y) sigsAttrs.push_back(b.attrs(y));
    });
    app->Run();

    const auto& top = harness.screen();
    // The offset doubles as a cell number for the attribute check below, where ten cells, the
    // length of "Choose Sig", must all be 'd'.
    const auto choose = top.line(0).find("Choose Sig");
    ASSERT_NE(choose, std::string::npos);
    // Attribute rows have one letter per cell; the top row is ASCII up to "Choose Sig".
    EXPECT_EQ(top.attrsAt(static_cast<int>(choose), 0, 10), std::string(10, 'd'));
    ASSERT_FALSE(sigsScreen.empty());
    for (const char* item : {"Add Sig", "Delete Sig", "Display Sigs", "Save Changed Sig",
                             "Undo Last Change", "Find Sig", "Find Next", "Export Sigs"}) {
        // Without this flag an item absent from the screen would pass, as neither check in the
        // loop would run for it.
        bool found = false;
        for (std::size_t y = 0; y < sigsScreen.size(); ++y) {
            if (sigsScreen[y].find(item) == std::string::npos) continue;
            found = true;
            // The whole row is searched because the frame characters take several bytes each, so
            // the offset of the text in the row is not its cell number.
            EXPECT_NE(sigsAttrs[y].find('d'), std::string::npos) << item << ": " << sigsAttrs[y];
            EXPECT_EQ(sigsAttrs[y].find('h'), std::string::npos) << item << ": " << sigsAttrs[y];
        }
        EXPECT_TRUE(found) << item;
    }
}

}  // namespace
}  // namespace wren_test
