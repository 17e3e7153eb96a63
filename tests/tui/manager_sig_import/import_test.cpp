#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/import_command.h"
#include "manager/messages.h"
#include "import_fixture.h"

// Sigs > Import Sigs as the user meets it: the file dialog, the question before anything is
// saved, the list and the database afterwards, and the sig window.

namespace wren_test {
namespace {

using namespace wrenlist;

std::string nul(const std::string& s) {
    return s + '\0';
}

// The question's lines as the box shows them: what comes in, then what is left out (if anything).
std::vector<std::string> question(const std::string& sigs, const std::string& name,
                                  const std::string& leftOut = "") {
    std::vector<std::string> lines{"Corvanel", "Import " + sigs + " from " + name + "?"};
    if (!leftOut.empty()) lines.push_back(leftOut);
    return lines;
}
// The box when nothing would come in.
std::vector<std::string> nothingNew(const std::string& name, const std::string& why) {
    return {"Corvanel", "No new sigs in " + name + ":", why + ".  Vorbo"};
}

struct ImportCase {
    const char* name;
    std::string file;  // the bytes of the file imported
    std::string title;  // of the one box shown, answered with Enter (Import)
    std::vector<std::string> box;
    Sigs after;  // the list afterwards, which the database must hold too
};
void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

// The list before each case is A, B with B current (the last one read), so what comes in goes
// at the end.
const ImportCase kCases[] = {
    {"OurDatabase",
     nul("one") + nul("two\r\nlines"),
     "Confirm",
     question("2 sigs", "IMPORT.TXT"),
     {"A", "B", "one", "two\r\nlines"}},
    {"QuotationsLf",
     "one\n%\ntwo\nlines\n%\n",
     "Confirm",
     question("2 sigs", "IMPORT.TXT"),
     {"A", "B", "one", "two\r\nlines"}},
    {"QuotationsCrLf",
     "one\r\n%\r\ntwo\r\nlines\r\n%\r\n",
     "Confirm",
     question("2 sigs", "IMPORT.TXT"),
     {"A", "B", "one", "two\r\nlines"}},
    {"AnyOtherTextIsOneSig",
     "Robin Example\nhttps://example.org\n",
     "Confirm",
     question("1 sig", "IMPORT.TXT"),
     {"A", "B", "Robin Example\r\nhttps://example.org"}},
    {"TooLong",
     std::string(1201, 'x') + "\n%\n" + std::string(1200, 'y') + "\n%\n",
     "Confirm",
     question("1 sig", "IMPORT.TXT", "1 over 1200 bytes"),
     {"A", "B", std::string(1200, 'y')}},
    // Each LF counts as the CR LF the memo would store: 500 short lines are 999 bytes in the
    // file but 1,498 as a sig.
    {"TooLongOnceLinesAreCrLf",
     [] {
         std::string lines;
         for (int i = 0; i < 500; ++i) lines += "a\n";
         return lines + "%\n";
     }(),
     "Information",
     nothingNew("IMPORT.TXT", "1 over 1200 bytes"),
     {"A", "B"}},
    {"Empty",
     "one\n%\n%\n\n%\n",
     "Confirm",
     question("1 sig", "IMPORT.TXT", "2 empty"),
     {"A", "B", "one"}},
    {"AlreadyInTheList",
     nul("B") + nul("new") + nul("new"),
     "Confirm",
     question("1 sig", "IMPORT.TXT", "2 already in the list"),
     {"A", "B", "new"}},
    {"EveryReasonAtOnce",
     "A\n%\n\n%\n" + std::string(1300, 'z') + "\n%\nfresh\n%\n",
     "Confirm",
     question("1 sig", "IMPORT.TXT", "1 over 1200 bytes, 1 empty, 1 already in the list"),
     {"A", "B", "fresh"}},
};

class ImportCases : public Import, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportCases, AskAndAddWhatTheyShould) {
    const ImportCase& c = GetParam();
    startWith({"A", "B"});
    write("IMPORT.TXT", c.file);
    thenImport("IMPORT.TXT");
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, c.title);
    EXPECT_EQ(harness.boxes[0].lines(), c.box);
    EXPECT_EQ(list(), c.after);
    EXPECT_EQ(wren_test::escaped(db()), wren_test::escaped(records(c.after)));
}

INSTANTIATE_TEST_SUITE_P(Table, ImportCases, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Import, AHundredThousandQuotations) {
    startWith({"A"});
    std::string file;
    for (int i = 0; i < 100000; ++i) file += "quotation " + std::to_string(i) + "\n%\n";
    write("fortunes", file);
    thenImport("fortunes");
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].lines(), question("100,000 sigs", "fortunes"));
    EXPECT_EQ(state().SigCount, 100001u);
    EXPECT_EQ(current(), "quotation 99999");
    // The database was saved with all of them.
    const std::string saved = db();
    EXPECT_EQ(static_cast<std::size_t>(std::count(saved.begin(), saved.end(), '\0')), 100001u);
}

TEST_F(Import, AFileThatCannotBeReadGetsTheErrorBoxAndChangesNothing) {
    startWith({"A", "B"});
    const ino_t before = dbInode();
    thenImport("MISSING.TXT");
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].lines(),
              (std::vector<std::string>{"Corvanel", "ERROR:2", "File could not be found"}));
    EXPECT_EQ(list(), (Sigs{"A", "B"}));
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(dbInode(), before);
}

TEST_F(Import, CancelInTheFileDialogChangesNothing) {
    startWith({"A"});
    const ino_t before = dbInode();
    harness.thenKey(tv::kbAltS, tv::kbAltShift);
    harness.thenText("m");
    harness.thenKey(tv::kbEsc);
    app->Run();
    EXPECT_TRUE(harness.boxes.empty());
    EXPECT_EQ(list(), (Sigs{"A"}));
    EXPECT_EQ(dbInode(), before);
}

TEST_F(Import, GoesAfterTheSigShownAndTheWindowShowsTheLastOneImported) {
    startWith({"A", "B", "C"});
    write("IMPORT.TXT", "x\n%\ny\n%\n");
    harness.thenKey(tv::kbF8);  // A shown
    thenImport("IMPORT.TXT");
    std::string seen;
    harness.then([&](tv::HeadlessBackend&) { seen = memo() + " @ " + shownNote(); });
    app->Run();
    EXPECT_EQ(list(), (Sigs{"A", "x", "y", "B", "C"}));
    EXPECT_EQ(seen, "y @ 3 of 5");
    EXPECT_EQ(states(), browseStates());
}

TEST_F(Import, InAddModeTheTypedTextStays) {
    startWith({"A"});
    write("IMPORT.TXT", "x\n");
    harness.thenKey(tv::kbF6);
    harness.thenText("being typed");
    thenImport("IMPORT.TXT");
    app->Run();
    EXPECT_EQ(memo(), "being typed");
    EXPECT_EQ(list(), (Sigs{"A", "x"}));
    EXPECT_EQ(states(), "A----L");
}

TEST_F(Import, IsEnabledOnceThereIsADatabaseLocation) {
    write("EMAIL.INF", "");
    writeConfig("", "ACTIVE.SIG", "EMAIL.INF");
    start();
    EXPECT_FALSE(tv::TView::CommandEnabled(cmImportSigs));
    // F3 and a new database.
    harness.thenKey(tv::kbF3);
    harness.thenText("NEW.DB");
    harness.thenKey(tv::kbEnter);
    app->Run();
    EXPECT_TRUE(tv::TView::CommandEnabled(cmImportSigs));
}

}  // namespace
}  // namespace wren_test
