#include <gtest/gtest.h>

#include <string>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

// Importing a file of quotations into the built wrenlist in tmux, as a user would: the menu, the
// file dialog, the question, the sig window and the saved database.

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::TmuxSession;
using wren_test::writeBytes;

TEST(ImportInTmux, AQuotationFileFromTheSigsMenu) {
    wren_test::TempDir dir;
    wren_test::writeSigFolder(dir.path(), std::string("Carpe diem") + '\0');
    // LF ends, a sig already in the list, an empty one and one too long.
    writeBytes(dir.file("quotes.txt"), "Carpe diem\n%\nFirst line\nsecond line\n%\n\n%\n" +
                                           std::string(1300, 'x') + "\n%\nLast one\n%\n");
    TmuxSession t(dir.path(), wren_test::runNotingStatus(WRENLIST_PATH, "status.txt"));
    ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();

    t.keys("F8");
    ASSERT_TRUE(t.waitFor({"Sig. Window", "1 of 1"})) << t.screen();
    t.keys("M-s");
    ASSERT_TRUE(t.waitFor({"Import Sigs..."})) << t.screen();
    t.keys("m");
    ASSERT_TRUE(t.waitFor({"Import Sigs From File", "quotes.txt"})) << t.screen();
    t.text("quotes.txt");
    t.keys("Enter");
    // The question first, with what is left out; Enter is Import.
    ASSERT_TRUE(t.waitFor({"Import 2 sigs from quotes.txt?",
                           "1 over 1200 bytes, 1 empty, 1 already in the list"}))
        << t.screen();
    t.keys("Enter");
    const std::string saved = std::string("Carpe diem") + '\0' + "First line\r\nsecond line" +
                              '\0' + "Last one" + '\0';
    EXPECT_EQ(wren_test::waitForBytes(dir.file("SIGS.DB"), saved), saved);
    // The window shows the last sig imported, and where it stands.
    ASSERT_TRUE(t.waitFor({"Last one", "3 of 3"})) << t.screen();
    t.keys("M-b");
    ASSERT_TRUE(t.waitFor({"First line", "second line", "2 of 3"})) << t.screen();

    // A file that is not there: the error box, and nothing changes.
    t.keys("M-s m");
    ASSERT_TRUE(t.waitFor({"Import Sigs From File"})) << t.screen();
    t.text("missing.txt");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor({"ERROR:2", "File could not be found"})) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitForGone({"ERROR:2"})) << t.screen();
    t.keys("M-x");
    EXPECT_EQ(wren_test::waitForStatus(dir.file("status.txt")), "0\n");
    EXPECT_EQ(escaped(readBytes(dir.file("SIGS.DB")).value_or("")), escaped(saved));
}

}  // namespace
