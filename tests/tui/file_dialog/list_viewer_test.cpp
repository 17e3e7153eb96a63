/*
 * Tests a TListViewer holding 20 words in a dialog that is inserted into the application rather
 * than run modally. Each run() plays the queued input, after which the tests read Focused, TopItem
 * and the drawn rows directly. Choosing an item is seen through ListDialog, which catches the
 * list's broadcast and keeps the index.
 */
#include "tv/widgets/list_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_test.h"
#include "tv/widgets/dialog.h"

namespace wren_test {
namespace {

using namespace tv;

class WordList : public TListViewer {
  public:
    WordList(const TRect& bounds, std::vector<std::string> words)
        : TListViewer(bounds), words_(std::move(words)) {
        // Counts words_, not the parameter, which has been moved from by now.
        SetRange(static_cast<int>(words_.size()));
    }
    // The index is not checked, so it must lie within the range set in the constructor.
    std::string GetText(int item) override { return words_[static_cast<std::size_t>(item)]; }

  private:
    std::vector<std::string> words_;
};

// Remembers which list item was chosen.
class ListDialog : public TDialog {
  public:
    ListDialog() : TDialog(TRect(0, 0, 40, 10), "List") {}
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
            // infoPtr carries the list that sent the broadcast, and its focused item is the chosen
            // one.
            chosen = static_cast<TListViewer*>(event.message.infoPtr)->Focused;
            ClearEvent(event);
        }
    }
    // Stays -1, which is no index, until something is chosen.
    int chosen = -1;
};

// 20 words in a list of 5 rows; the list's rows start at screen column 2, row 3.
class ListViewerTest : public TuiTest {
  protected:
    void SetUp() override {
        TuiTest::SetUp();
        std::vector<std::string> words;
        for (const char* w :
             {"apple", "apricot", "banana", "blueberry", "cherry", "Cranberry", "date",
              "elder", "fig",     "grape",  "guava",     "kiwi",   "lemon",     "lime",
              "mango", "melon",   "nectar", "olive",     "orange", "peach"}) {
            words.emplace_back(w);
        }
        dialog = new ListDialog;
        // Rows 2 to 6 of the dialog, five in all; with 20 words the largest TopItem is therefore
        // 15.
        list = new WordList(TRect(2, 2, 22, 7), words);
        dialog->Insert(list);
        app->InsertWindow(dialog);
        run();
    }
    // Starts one column inside the list's left edge and takes 12 columns, so expected texts are
    // padded with blanks to 12.
    std::string row(int y) const { return screen->text(3, 3 + y, 12); }

    ListDialog* dialog = nullptr;
    WordList* list = nullptr;
};

TEST_F(ListViewerTest, KeysMoveTheFocusAndScroll) {
    struct Case {
        std::vector<InputStep> steps;
        int focused;
        int top;
    };
    // PgDn first goes to the last visible row (item 4, no scrolling); Down from there reaches item
    // 5 and scrolls by one. End gives item 19 with 15 on top, and PgUp then goes to the top
    // visible row, item 15.
    const Case cases[] = {
        {{K(kbDown), K(kbDown)}, 2, 0},         {{K(kbPgDn)}, 4, 0},
        {{K(kbPgDn), K(kbDown)}, 5, 1},         {{K(kbEnd)}, 19, 15},
        {{K(kbEnd), K(kbDown)}, 19, 15},        {{K(kbEnd), K(kbPgUp)}, 15, 15},
        {{K(kbEnd), K(kbHome)}, 0, 0},          {{K(kbUp)}, 0, 0},
        {{K(kbCtrlPgDn), K(kbCtrlPgUp)}, 0, 0},
    };
    for (const Case& c : cases) {
        // The scroll position is reset along with the focus, so that no case depends on the one
        // before.
        list->TopItem = 0;
        list->FocusItem(0);
        run(c.steps);
        EXPECT_EQ(list->Focused, c.focused);
        EXPECT_EQ(list->TopItem, c.top);
    }
    list->FocusItem(0);
    run({K(kbEnd)});
    EXPECT_EQ(row(0), "melon       ");
    EXPECT_EQ(row(4), "peach       ");
    EXPECT_EQ(screen->attrsAt(2, 7, 20), std::string(20, 'L'));  // the focused item
}

TEST_F(ListViewerTest, TypingJumpsToTheFirstItemThatBeginsSo) {
    struct Case {
        std::string typed;
        std::string focused;
    };
    const Case cases[] = {
        {"b", "banana"},     {"bl", "blueberry"}, {"c", "cherry"}, {"cr", "Cranberry"},
        {"CR", "Cranberry"}, {"mx", "mango"},  // an extension that matches nothing is dropped
        {"ora", "orange"},
    };
    for (const Case& c : cases) {
        // Home also ends the previous search: if the "m" left over from "mx" still counted, "ora"
        // would match nothing.
        run({K(kbHome), T(c.typed)});
        EXPECT_EQ(list->GetText(list->Focused), c.focused) << c.typed;
    }
    // Two Backspaces shorten "mel" to "m", and the "a" makes it "ma", which finds mango.
    run({K(kbHome), T("mel"), K(kbBack), K(kbBack), T("a")});
    EXPECT_EQ(list->GetText(list->Focused), "mango");
}

TEST_F(ListViewerTest, MouseFocusesChoosesAndScrolls) {
    screen->pushClick(3, 3 + 2);
    run();
    EXPECT_EQ(list->Focused, 2);
    EXPECT_EQ(dialog->chosen, -1);
    screen->pushClick(3, 3 + 3);
    screen->pushClick(3, 3 + 3, meDoubleClick);
    run();
    EXPECT_EQ(dialog->chosen, 3);

    TEvent wheel = MakeMouseEvent(evMouseWheel, {4, 4}, 0);
    wheel.mouse.wheel = mwDown;
    screen->pushEvent(wheel);
    screen->pushEvent(wheel);
    run();
    // Two wheel events of three rows each. Item 3 keeps the focus although it is now above the
    // visible rows.
    EXPECT_EQ(list->TopItem, 6);
    EXPECT_EQ(row(0), "date        ");
    EXPECT_EQ(list->Focused, 3);  // the wheel only scrolls
    // Ten more events would lead to 36, but scrolling stops at 15, where the last word is in the
    // bottom row.
    for (int i = 0; i < 10; ++i) screen->pushEvent(wheel);
    run();
    EXPECT_EQ(list->TopItem, 15);
}

TEST_F(ListViewerTest, EnterChoosesTheFocusedItem) {
    run({K(kbDown), K(kbEnter)});
    EXPECT_EQ(dialog->chosen, 1);
}

}  // namespace
}  // namespace wren_test
