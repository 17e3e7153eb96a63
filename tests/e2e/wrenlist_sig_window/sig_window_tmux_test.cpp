#include <gtest/gtest.h>

#include <string>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

// The sig window of the built wrenlist, worked with keys and mouse clicks in tmux, checked on
// the screen and in the bytes of the database and the active sig file.

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::TmuxSession;
using wren_test::writeBytes;

// Where the window lies at 80x25: centred on the desktop, frame at row 4, memo text from row 6
// column 1, the buttons' faces on row 18, 11 columns each from column 1.
constexpr int kWindowTop = 4;
constexpr int kMemoTop = 6;
constexpr int kButtonRow = 18;
enum Button { kAdd, kCancel, kBack, kForward, kDelete, kChoose, kLast };
int buttonColumn(Button b) {
    return 1 + 11 * b + 5;
}

class SigWindowInTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        wren_test::writeSigFolder(dir.path(), "");
    }
    std::string file(const std::string& name) const { return dir.file(name); }
    std::string command() const { return wren_test::runNotingStatus(WRENLIST_PATH, "status.txt"); }

    // Waits until the file holds exactly these bytes.
    bool fileBecomes(const std::string& name, const std::string& bytes) {
        return wren_test::waitForBytes(file(name), bytes) == bytes;
    }
    std::string bytesOf(const std::string& name) const {
        return escaped(readBytes(file(name)).value_or("(missing)"));
    }
    // The memo's first rows, without the frame.
    std::string memoRow(TmuxSession& t, int i) { return t.row(kMemoTop + i).substr(3, 20); }
    bool memoShows(TmuxSession& t, const std::string& first, const std::string& second = "") {
        return wren_test::poll(10, [&] {
            return memoRow(t, 0).rfind(first, 0) == 0 && memoRow(t, 1).rfind(second, 0) == 0 &&
                   (!second.empty() || memoRow(t, 1).find_first_not_of(' ') == std::string::npos);
        });
    }
    void clickButton(TmuxSession& t, Button b) { t.click(buttonColumn(b), kButtonRow); }

    wren_test::TempDir dir;
};

TEST_F(SigWindowInTmux, AddBrowseDeleteAndChoose) {
    TmuxSession t(dir.path(), command());
    ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();

    // Add mode: one sig added from the keyboard, one of two lines with the mouse.
    t.keys("F6");
    ASSERT_TRUE(t.waitFor({"Sig. Window", "Add sig", "Cancel"})) << t.screen();
    t.text("Carpe diem");
    ASSERT_TRUE(memoShows(t, "Carpe diem")) << t.screen();
    t.keys("Tab Space");
    ASSERT_TRUE(fileBecomes("SIGS.DB", std::string("Carpe diem") + '\0')) << bytesOf("SIGS.DB");
    ASSERT_TRUE(memoShows(t, "")) << t.screen();
    // The focus is back on the memo: the next sig is typed at once.
    t.text("Line one");
    t.keys("Enter");
    t.text("Line two");
    ASSERT_TRUE(memoShows(t, "Line one", "Line two")) << t.screen();
    clickButton(t, kAdd);
    const std::string both = std::string("Carpe diem") + '\0' + "Line one\r\nLine two" + '\0';
    ASSERT_TRUE(fileBecomes("SIGS.DB", both)) << bytesOf("SIGS.DB");

    // Browse mode starts on the first sig; Forward by mouse, Back by Alt+B.
    t.keys("F8");
    ASSERT_TRUE(memoShows(t, "Carpe diem")) << t.screen();
    clickButton(t, kForward);
    ASSERT_TRUE(memoShows(t, "Line one", "Line two")) << t.screen();
    t.keys("M-b");
    ASSERT_TRUE(memoShows(t, "Carpe diem")) << t.screen();

    // Delete asks first; No keeps everything, Yes deletes and shows the next sig.
    t.keys("M-d");
    ASSERT_TRUE(t.waitFor({"Confirm", "Delete this sig", "Are you sure?", "Yes", "No"}))
        << t.screen();
    t.keys("n");
    ASSERT_TRUE(t.waitForGone({"Are you sure?"})) << t.screen();
    EXPECT_EQ(bytesOf("SIGS.DB"), escaped(both));
    EXPECT_TRUE(memoShows(t, "Carpe diem")) << t.screen();
    clickButton(t, kDelete);
    ASSERT_TRUE(t.waitFor({"Delete this sig"})) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(fileBecomes("SIGS.DB", std::string("Line one\r\nLine two") + '\0'))
        << bytesOf("SIGS.DB");
    ASSERT_TRUE(memoShows(t, "Line one", "Line two")) << t.screen();

    // Choose writes the shown sig, lines and all, above the e-mail info.
    clickButton(t, kChoose);
    EXPECT_TRUE(fileBecomes("ACTIVE.SIG", "-- \r\nLine one\r\nLine two\r\n\r\nA. Writer\r\n"))
        << bytesOf("ACTIVE.SIG");

    // Esc leaves the window open; the close icon closes it.
    t.keys("Escape");
    EXPECT_FALSE(t.waitForGone({"Sig. Window"}, 0.5)) << t.screen();
    t.click(3, kWindowTop);
    EXPECT_TRUE(t.waitForGone({"Sig. Window"})) << t.screen();
    t.keys("M-x");
    EXPECT_TRUE(fileBecomes("status.txt", "0\n")) << bytesOf("status.txt");
    EXPECT_EQ(bytesOf("SIGS.DB"), escaped(std::string("Line one\r\nLine two") + '\0'));
}

// Shift+Left selects, Shift+Del cuts to the clipboard, Shift+Ins pastes at the cursor.
TEST_F(SigWindowInTmux, CutAndPasteInsideTheMemo) {
    TmuxSession t(dir.path(), command());
    ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();
    t.keys("F6");
    ASSERT_TRUE(t.waitFor({"Sig. Window"})) << t.screen();
    t.text("hello world");
    ASSERT_TRUE(memoShows(t, "hello world")) << t.screen();
    t.keys("S-Left S-Left S-Left S-Left S-Left S-DC");
    ASSERT_TRUE(memoShows(t, "hello ")) << t.screen();
    EXPECT_EQ(memoRow(t, 0), std::string("hello ") + std::string(14, ' '));
    t.keys("Home S-IC");
    ASSERT_TRUE(memoShows(t, "worldhello ")) << t.screen();
    t.keys("End S-IC");
    ASSERT_TRUE(memoShows(t, "worldhello world")) << t.screen();
    // Cancel by mouse closes without adding.
    clickButton(t, kCancel);
    ASSERT_TRUE(t.waitForGone({"Sig. Window"})) << t.screen();
    t.keys("F6");
    ASSERT_TRUE(t.waitFor({"Sig. Window"})) << t.screen();
    t.text("kept");
    clickButton(t, kAdd);
    EXPECT_TRUE(fileBecomes("SIGS.DB", std::string("kept") + '\0')) << bytesOf("SIGS.DB");
    t.keys("M-x");
    EXPECT_TRUE(fileBecomes("status.txt", "0\n")) << bytesOf("status.txt");
}

}  // namespace
