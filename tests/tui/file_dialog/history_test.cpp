#include "tv/widgets/history.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/headless_test.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/history_list.h"
#include "tv/widgets/input_line.h"

namespace wren_test {
namespace {

using namespace tv;

constexpr int kLineMax = 40;

// A dialog with one input line, its history button and an OK button; run modally with the
// line's text as the data.
class HistoryTest : public TuiTest {
  protected:
    std::uint16_t runDialog(int historyId, std::string& text) {
        auto* dialog = new TDialog(TRect(0, 0, 50, 14), "History");
        auto* line = new TInputLine(TRect(2, 2, 30, 3), kLineMax);
        dialog->Insert(line);
        dialog->Insert(new THistory(TRect(30, 2, 33, 3), line, historyId));
        dialog->Insert(new TButton(TRect(36, 2, 46, 4), "O~K~", cmOK, bfDefault));
        char data[kLineMax + 1] = {};
        text.copy(data, kLineMax);
        const std::uint16_t result = app->ExecuteDialog(dialog, data);
        text = data;
        return result;
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST_F(HistoryTest, ANameIsAddedWhenTheDialogEndsWithAChoice) {
    std::string text;
    push({T("alpha"), K(kbEnter)});
    EXPECT_EQ(runDialog(5, text), cmOK);
    EXPECT_EQ(text, "alpha");
    ASSERT_EQ(historyCount(5), 1u);
    EXPECT_EQ(historyStr(5, 0), "alpha");
}

TEST_F(HistoryTest, InputLinesWithTheSameNumberShareTheList) {
    historyAdd(5, "first");
    historyAdd(5, "second");
    historyAdd(6, "elsewhere");

    std::vector<std::string> seen;
    screen->setIdleHook([&seen](HeadlessBackend& backend) {
        if (seen.empty()) seen = backend.lines();
    });
    std::string text;
    push({K(kbDown)});  // opens the list below the line, newest first
    runDialog(5, text);
    const std::string all = joined(seen);
    EXPECT_NE(all.find("second"), std::string::npos) << all;
    EXPECT_NE(all.find("first"), std::string::npos) << all;
    EXPECT_EQ(all.find("elsewhere"), std::string::npos) << all;
    EXPECT_LT(all.find("second"), all.find("first"));

    // Down, Enter in the list puts the older entry into the line; Enter then ends the dialog.
    screen->setIdleHook(nullptr);
    text.clear();
    push({K(kbDown), K(kbDown), K(kbEnter), K(kbEnter)});
    EXPECT_EQ(runDialog(5, text), cmOK);
    EXPECT_EQ(text, "first");
    EXPECT_EQ(historyStr(5, 0), "first");  // chosen again, so newest now
}

TEST_F(HistoryTest, AClickOnTheButtonOpensTheListAndEscLeavesTheLine) {
    historyAdd(7, "kept");
    std::string text = "typed";
    // The dialog lies at the desktop's top left: its history button at screen (31, 3).
    screen->pushClick(31, 3);
    push({K(kbEsc), K(kbEnter)});
    EXPECT_EQ(runDialog(7, text), cmOK);
    EXPECT_EQ(text, "typed");
    screen->pushClick(31, 3);
    push({K(kbEnter), K(kbEnter)});
    EXPECT_EQ(runDialog(7, text), cmOK);
    EXPECT_EQ(text, "typed");  // the newest entry, "typed", was recorded by the last OK
    EXPECT_EQ(historyCount(7), 2u);
}

TEST_F(HistoryTest, AnEmptyListOpensAndChangesNothing) {
    std::string text = "abc";
    push({K(kbDown), K(kbEnter), K(kbEnter)});
    EXPECT_EQ(runDialog(9, text), cmOK);
    EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace wren_test
