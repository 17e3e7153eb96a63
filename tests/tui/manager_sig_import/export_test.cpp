#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_fixture.h"

// Sigs > Export Sigs as the user meets it: the file written and the box that says so, a file
// that exists, the files of the locations, and the way back in through Import Sigs.

namespace wren_test {
namespace {

using namespace wrenlist;

TEST_F(Import, ExportWritesEverySigAsAQuotationFile) {
    startWith({"one", "two\r\nlines", "50%\r\n%"});
    thenExport("OUT.TXT");
    app->Run();
    EXPECT_EQ(bytes("OUT.TXT"), "one\n%\ntwo\nlines\n%\n50%\n %\n%\n");
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Information");
    EXPECT_EQ(harness.boxes[0].lines()[1], "3 sigs exported to");
    // The list is not a change: nothing to undo, the database as it was.
    EXPECT_FALSE(tv::TView::CommandEnabled(cmUndoChange));
    EXPECT_EQ(db(), records({"one", "two\r\nlines", "50%\r\n%"}));
}

TEST_F(Import, AnExistingFileIsReplacedOnlyAfterYes) {
    startWith({"one"});
    write("OUT.TXT", "keep me\n");
    harness.answerWith([](tv::HeadlessBackend& b) { b.pushText("n"); });
    thenExport("OUT.TXT");
    thenExport("OUT.TXT");  // and Yes (Enter) the second time
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 3u);
    EXPECT_EQ(harness.boxes[0].title, "Confirm");
    EXPECT_EQ(harness.boxes[1].title, "Confirm");
    EXPECT_EQ(harness.boxes[2].title, "Information");
    EXPECT_EQ(bytes("OUT.TXT"), "one\n%\n");
}

TEST_F(Import, TheFileOfALocationIsRefused) {
    startWith({"one"});
    for (const char* name : {"SIGS.DB", "EMAIL.INF", kConfigFileName}) thenExport(name);
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 3u);
    const char* roles[] = {"the sig database -", "the e-mail info file -", "SIGSDB.CFG -"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(harness.boxes[static_cast<std::size_t>(i)].lines(),
                  (std::vector<std::string>{"Corvanel", "That file is", roles[i],
                                            "no sigs exported.  Vorbo"}));
    }
    EXPECT_EQ(db(), records({"one"}));
    EXPECT_EQ(bytes("EMAIL.INF"), "A. Writer\r\n");
}

// Out, and into a new database: the same sigs, UTF-8, CR LF, empty lines and 1200 bytes too.
TEST_F(Import, ExportedAndImportedIntoANewDatabaseGivesTheSameSigs) {
    const Sigs sigs = {"Carpe diem.", "Line one\r\n\r\nLine three", "na\xc3\xafve \xe2\x80\x94 ok",
                       std::string(1200, 'x')};
    startWith(sigs);
    thenExport("OUT.TXT");
    harness.thenKey(tv::kbF3);
    harness.thenText("NEW.DB");
    harness.thenKey(tv::kbEnter);
    thenImport("OUT.TXT");
    app->Run();
    EXPECT_EQ(list(), sigs);
    EXPECT_EQ(bytes("NEW.DB"), records(sigs));
}

}  // namespace
}  // namespace wren_test
