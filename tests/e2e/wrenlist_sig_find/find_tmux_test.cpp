#include <gtest/gtest.h>

#include <string>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

// Finding a sig and seeing where one is in the list, in the built wrenlist in tmux, by keys.

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::TmuxSession;
using wren_test::writeBytes;

// The sig window at 80x25: the memo's first row at 6, the frame's bottom line at 20.
constexpr int kMemoTop = 6;
constexpr int kFrameBottom = 20;

const std::string kDatabase = std::string("Carpe diem") + '\0' + "Line one\r\nSeize the DAY" +
                              '\0' + "Caf\xC3\xA9 cr\xC3\xA8me" + '\0' + "carpe noctem" + '\0';

class FindInTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        wren_test::writeSigFolder(dir.path(), kDatabase);
    }
    std::string command() const { return wren_test::runNotingStatus(WRENLIST_PATH, "status.txt"); }
    // The memo's first row and the frame's bottom line show these.
    bool shows(TmuxSession& t, const std::string& memoStart, const std::string& note) {
        return wren_test::poll(10, [&] {
            return t.row(kMemoTop).substr(3).rfind(memoStart, 0) == 0 &&
                   t.row(kFrameBottom).find(" " + note + " ") != std::string::npos;
        });
    }
    // Ctrl+F, the text typed into Find Sig, Enter.
    static void find(TmuxSession& t, const std::string& text) {
        t.keys("C-f");
        ASSERT_TRUE(t.waitFor({"Find Sig", "Text to find"})) << t.screen();
        t.text(text);
        t.keys("Enter");
    }
    void leave(TmuxSession& t) {
        t.keys("M-x");
        EXPECT_EQ(wren_test::waitForStatus(dir.file("status.txt")), "0\n");
        EXPECT_EQ(escaped(readBytes(dir.file("SIGS.DB")).value_or("")), escaped(kDatabase))
            << "neither finding nor browsing writes the database";
    }

    wren_test::TempDir dir;
};

TEST_F(FindInTmux, FindSigFindNextAndNotFound) {
    TmuxSession t(dir.path(), command());
    ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();

    // Across the line break, in another case: the window opens on the match.
    ASSERT_NO_FATAL_FAILURE(find(t, "one SEIZE"));
    ASSERT_TRUE(shows(t, "Line one", "2 of 4")) << t.screen();

    // A new text, then Ctrl+G for the next one holding it, round the end to the first.
    ASSERT_NO_FATAL_FAILURE(find(t, "carpe"));
    ASSERT_TRUE(shows(t, "carpe noctem", "4 of 4")) << t.screen();
    t.keys("C-g");
    ASSERT_TRUE(shows(t, "Carpe diem", "1 of 4")) << t.screen();

    // UTF-8 compares exactly: the other case is not found, and the sig shown stays.
    ASSERT_NO_FATAL_FAILURE(find(t, "CAF\xC3\x89"));
    ASSERT_TRUE(t.waitFor({"Search string not found."})) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitForGone({"Search string not found."})) << t.screen();
    EXPECT_TRUE(shows(t, "Carpe diem", "1 of 4")) << t.screen();

    // The history list offers the texts searched for; Down opens it, Enter takes one.
    t.keys("C-f");
    ASSERT_TRUE(t.waitFor({"Find Sig"})) << t.screen();
    t.keys("Down");
    ASSERT_TRUE(t.waitFor({"one SEIZE"})) << t.screen();
    t.keys("Escape Escape");
    ASSERT_TRUE(t.waitForGone({"Text to find"})) << t.screen();
    leave(t);
}

TEST_F(FindInTmux, WhereAmIFollowsEveryStep) {
    TmuxSession t(dir.path(), command());
    ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();
    t.keys("F8");
    ASSERT_TRUE(shows(t, "Carpe diem", "1 of 4")) << t.screen();
    t.keys("M-l");  // Last
    ASSERT_TRUE(shows(t, "carpe noctem", "4 of 4")) << t.screen();
    t.keys("M-b");  // Back
    ASSERT_TRUE(shows(t, "Caf\xC3\xA9", "3 of 4")) << t.screen();
    // Add mode shows no position; browsing again starts on the first sig.
    t.keys("M-s a");
    ASSERT_TRUE(wren_test::poll(10, [&] {
        return t.row(kFrameBottom).find(" of ") == std::string::npos;
    })) << t.screen();
    t.keys("F8");
    ASSERT_TRUE(shows(t, "Carpe diem", "1 of 4")) << t.screen();
    leave(t);
}

}  // namespace
