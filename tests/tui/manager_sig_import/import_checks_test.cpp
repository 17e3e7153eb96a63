/*
 * The tests queue the keys of an import, let app->Run() play them, and only then look at the
 * boxes, the list and the database. A refusal shows as a single Warning box, whereas a file with
 * sigs leads to the question, whose answer has to be queued before Run() too. Where nothing may be
 * saved, the database's inode is compared before and after, because a save of the same list would
 * leave the same bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "tv/file_dialog/file_dialog.h"

// What an import refuses before it asks (files that hold no sigs), the question itself with its
// Cancel, and where the file dialog of the next import starts.

namespace wren_test {
namespace {

using namespace wrenlist;
using namespace std::string_literals;

// High byte first, each cast keeping the low eight bits: be32(40) gives 00 00 00 28. The braces
// build the string from four chars, so zero bytes stay in it.
std::string be32(std::uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
            static_cast<char>(n)};
}

struct RefusedCase {
    const char* name;
    std::string file;  // its name in the folder
    std::string bytes;
};
// gtest prints a failed case through this; without it the message would show the struct's raw
// bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// Each as such files begin; a quotation tool's index lies beside the file of quotations it
// indexes, under the same name and ".dat".
const RefusedCase kRefused[] = {
    {"a program", "tool", "\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0\x01\0\0\0"s +
                              std::string(64, '\0') + "GLIBC_2.34\0_init\0"s},
    {"an image", "photo.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s},
    {"a compressed file", "quotes.gz",
     "\x1f\x8b\x08\0\0\0\0\0\0\x03\xcb\x48\xcd\xc9\xc9\x07\0\x86\xa6\x10\x36\x05\0\0\0"s},
    {"a quotation tool's index", "fortunes.dat",
     be32(2) + be32(3) + be32(40) + be32(6) + be32(0) + "%\0\0\0"s + be32(0) + be32(8) +
         be32(30) + be32(52)},
    {"zeros", "zeros", std::string(1000, '\0')},
    {"a terminal capture", "screen.log", "\x1b[1mbold\x1b[0m and more\n"},
};

class Refused : public Import, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, WithOneBoxThatNamesTheFileAndNothingChanges) {
    const RefusedCase& c = GetParam();
    startWith({"A", "B"});
    write(c.file, c.bytes);
    // Taken after startWith has made the database and before Run() plays the import.
    const ino_t before = dbInode();
    thenImport(c.file);
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Warning");
    EXPECT_EQ(harness.boxes[0].lines(),
              (std::vector<std::string>{"Corvanel", c.file + " holds no sigs:",
                                        "it is not a text file.  Vorbo"}));
    EXPECT_EQ(list(), (Sigs{"A", "B"}));
    EXPECT_EQ(dbInode(), before);
    EXPECT_FALSE(tv::TView::CommandEnabled(cmUndoChange));
}

// These names hold blanks and an apostrophe, which gtest does not accept in a test name, so
// testNameOf turns them into one.
INSTANTIATE_TEST_SUITE_P(Files, Refused, ::testing::ValuesIn(kRefused),
                         [](const auto& testCase) { return testNameOf(testCase.param.name); });

// A whole executable, where the table has only a short imitation of one. It needs a readable
// /bin/true and stops at the ASSERT without it.
TEST_F(Import, ARealProgramOfThisMachineIsRefused) {
    startWith({"A"});
    const auto program = wren_test::readBytes("/bin/true");
    ASSERT_TRUE(program.has_value());
    write("true", *program);
    thenImport("true");
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].lines()[1], "true holds no sigs:");
    EXPECT_EQ(list(), (Sigs{"A"}));
}

// Esc, or the Cancel button, in the question: nothing is added or saved.
TEST_F(Import, EscInTheQuestionChangesNothing) {
    startWith({"A"});
    write("IMPORT.TXT", "x\n%\ny\n%\n");
    const ino_t before = dbInode();
    // Queued ahead of the import, as the question opens and waits inside Run().
    harness.answerWith(tv::kbEsc);
    thenImport("IMPORT.TXT");
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Confirm");
    EXPECT_EQ(list(), (Sigs{"A"}));
    EXPECT_EQ(dbInode(), before);
}

// One Tab reaches Cancel only if the focus starts on Import, so an unchanged list also shows which
// button is the default.
TEST_F(Import, TheCancelButtonChangesNothingAndImportIsItsDefault) {
    startWith({"A"});
    write("IMPORT.TXT", "x\n%\n");
    const ino_t before = dbInode();
    // Tab from Import to Cancel, then Enter.
    harness.answerWith([](tv::HeadlessBackend& b) {
        b.pushKey(tv::kbTab);
        b.pushKey(tv::kbEnter);
    });
    thenImport("IMPORT.TXT");
    app->Run();
    ASSERT_EQ(harness.boxes.size(), 1u);
    // Becomes true when a single row holds both labels; labels on different rows do not count.
    bool bothButtons = false;
    for (const std::string& row : harness.boxes[0].screen)
        bothButtons |= row.find("Import") != std::string::npos &&
                       row.find("Cancel") != std::string::npos;
    EXPECT_TRUE(bothButtons);
    EXPECT_EQ(list(), (Sigs{"A"}));
    EXPECT_EQ(dbInode(), before);
}

TEST_F(Import, TheNextImportStartsInTheFolderOfTheLastOne) {
    startWith({"A"});
    ASSERT_EQ(::mkdir(file("quotes").c_str(), 0755), 0);
    write("quotes/one.txt", "one\n%\n");
    write("quotes/two.txt", "two\n%\n");
    thenImport("quotes/one.txt");
    std::string folder;
    // The second import is spelled out instead of using thenImport, since the folder must be read
    // after the dialog opens and before a name is typed.
    harness.thenKey(tv::kbAltS, tv::kbAltShift);
    harness.thenText("m");
    harness.then([&folder](tv::HeadlessBackend&) {
        auto* d = dynamic_cast<tv::TFileDialog*>(tv::TView::TopView());
        // With another view on top, folder stays empty and the comparison after Run() fails.
        if (d) folder = d->Directory;
    });
    // The bare name finds quotes/two.txt only if the dialog already stands in that folder.
    harness.thenText("two.txt");
    harness.thenKey(tv::kbEnter);
    app->Run();
    EXPECT_EQ(folder, file("quotes"));
    EXPECT_EQ(list(), (Sigs{"A", "one", "two"}));
}

TEST_F(Import, ALeadingTildeIsTheHomeFolder) {
    ASSERT_EQ(::mkdir(file("home").c_str(), 0755), 0);
    write("home/quotes.txt", "from home\n%\n");
    const char* old = std::getenv("HOME");
    // A copy, because setenv may invalidate the pointer from getenv. HOME belongs to the whole
    // process, so it is put back before the checks, and unset again if it was unset.
    const std::string saved = old ? old : "";
    ::setenv("HOME", file("home").c_str(), 1);
    startWith({"A"});
    thenImport("~/quotes.txt");
    app->Run();
    if (old)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_EQ(list(), (Sigs{"A", "from home"}));
    ASSERT_EQ(harness.boxes.size(), 1u);
    // The question names the file without its folder.
    EXPECT_EQ(harness.boxes[0].lines()[1], "Import 1 sig from quotes.txt?");
}

}  // namespace
}  // namespace wren_test
