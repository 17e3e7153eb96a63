/*
 * Follows an import from raw bytes to the saved database. The table tests call splitImport alone
 * and check which format it recognises and which texts it cuts out. The Import fixture then covers
 * addImported, which filters texts and links them in after the current sig, and importSigFile,
 * which reads, splits, adds and saves in one call. Whether a save took place is judged by the
 * inode of SIGS.DB, so those tests save once beforehand to have one to compare with.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sigdata_fixture.h"
#include "support/sys_call_faults.h"

// Importing sigs: how each kind of file is split, what is left out and why, where the sigs go,
// and the one save.

namespace {

using sigdata::ImportFormat;
using V = std::vector<std::string>;
using wren_test::escaped;
using wren_test::readBytes;
using wren_test::writeBytes;

// Adding the NUL by code keeps it in the string; in a plain literal converted to std::string, the
// text would end there.
std::string nul(const std::string& s) {
    return s + '\0';
}

struct SplitCase {
    const char* name;
    std::string bytes;
    ImportFormat format;
    V texts;
};
// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// SplitCase. It prints the name in place of the raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

// In these rows, input with a NUL is a database, input with a line of just % is quotations, and
// the rest is one text. All three turn line ends into CR LF and drop one at the end, so
// "a\r\n\r\n" gives "a\r\n". The unfinished database record "XY" is filled with 1199 bytes of 26,
// to 1201 in all. Empty texts are still listed here; leaving them out is the job of addImported.
const SplitCase kSplitCases[] = {
    // Our own database: records as it is read.
    {"Database",
     nul("A") + nul("Line one\r\nLine two") + nul(""),
     ImportFormat::Database,
     {"A", "Line one\r\nLine two", ""}},
    {"DatabaseLfBecomesCrLfAndTheLastLineEndGoes",
     nul("one\ntwo\n") + nul("three\r\n"),
     ImportFormat::Database,
     {"one\r\ntwo", "three"}},
    {"DatabaseEndsAtA26WhereARecordBegins",
     nul("A") + "\x1a" + nul("B"),
     ImportFormat::Database,
     {"A"}},
    {"DatabaseA26InsideARecordIsKept",
     nul("A\x1a"
         "B"),
     ImportFormat::Database,
     {"A\x1a"
      "B"}},
    {"DatabaseLastRecordWithoutNulIsFilledUp",
     nul("A") + "XY",
     ImportFormat::Database,
     {"A", "XY" + std::string(1199, '\x1a')}},
    {"Database1201BytesWithoutNulAreOneRecord",
     std::string(1201, 'x') + nul("y"),
     ImportFormat::Database,
     {std::string(1201, 'x'), "y"}},
    // Quotations, LF or CR LF.
    {"QuotationsLf",
     "first\nsig\n%\nsecond\n%\n",
     ImportFormat::Quotations,
     {"first\r\nsig", "second"}},
    {"QuotationsCrLf",
     "first\r\nsig\r\n%\r\nsecond\r\n%\r\n",
     ImportFormat::Quotations,
     {"first\r\nsig", "second"}},
    {"QuotationsWithoutALastSeparator", "a\n%\nb", ImportFormat::Quotations, {"a", "b"}},
    {"QuotationsBeginningWithASeparator", "%\na\n%\nb\n", ImportFormat::Quotations, {"a", "b"}},
    {"QuotationsEmptyBetweenTwoSeparators",
     "a\n%\n%\nb\n",
     ImportFormat::Quotations,
     {"a", "", "b"}},
    {"QuotationsOnlyABlankLineBetween", "a\n%\n\n%\nb\n", ImportFormat::Quotations, {"a", "", "b"}},
    {"PercentInsideALineIsText", "50% off\n%\n", ImportFormat::Quotations, {"50% off"}},
    {"PercentWithMoreOnTheLineIsNoSeparator",
     "a\n%%\nb\n",
     ImportFormat::OneText,
     {"a\r\n%%\r\nb"}},
    {"QuotationsEndAtA26",
     "a\n%\nb\n\x1a"
     "c\n%\n",
     ImportFormat::Quotations,
     {"a", "b"}},
    // Anything else is one sig.
    {"OneTextLf", "Robin\nexample.org\n", ImportFormat::OneText, {"Robin\r\nexample.org"}},
    {"OneTextCrLfKeptAndOnlyOneLastLineEndDropped", "a\r\n\r\n", ImportFormat::OneText, {"a\r\n"}},
    {"OneTextLoneCr", "a\rb", ImportFormat::OneText, {"a\r\nb"}},
    {"OneTextUtf8Unchanged", "Caf\xC3\xA9\n", ImportFormat::OneText, {"Caf\xC3\xA9"}},
    {"EmptyFile", "", ImportFormat::OneText, {""}},
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, Cases) {
    const sigdata::ImportedRecords r = sigdata::splitImport(GetParam().bytes);
    // Compared as ints so that a failure prints plain numbers.
    EXPECT_EQ(static_cast<int>(r.format), static_cast<int>(GetParam().format));
    std::vector<std::string> shown, expected;
    // Escaped so that control characters and line ends can be read in a failure message.
    for (const auto& t : r.texts) shown.push_back(escaped(t));
    for (const auto& t : GetParam().texts) expected.push_back(escaped(t));
    EXPECT_EQ(shown, expected);
}

// GoogleTest wants these names unique and made of letters, digits and underscores, which is why
// the rows are named without spaces.
INSTANTIATE_TEST_SUITE_P(Import, Split, ::testing::ValuesIn(kSplitCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class Import : public wren_test::SigDataTest {
  protected:
    void SetUp() override { state().SigsDbPath = dir.file("SIGS.DB"); }
    std::string current() const { return state().SigCurrent ? state().SigCurrent->Text : "(none)"; }
    // There is no break, so the last of several equal texts wins; an unknown text leaves the
    // current sig as it was.
    void makeCurrent(const std::string& text) {
        for (sigdata::TSigNode* n = state().SigHead; n; n = n->Next)
            if (text == n->Text) state().SigCurrent = n;
    }
    // A save that replaces the file by a rename leaves a new inode behind, so an equal number
    // before and after means that no such save happened. It is 0 if the file cannot be examined.
    ino_t dbInode() const {
        struct stat st {};
        return ::stat(dir.file("SIGS.DB").c_str(), &st) == 0 ? st.st_ino : 0;
    }
    static std::string records(const V& texts) {
        std::string out;
        for (const auto& t : texts) out += nul(t);
        return out;
    }
};

TEST_F(Import, GoesAfterTheCurrentSigInFileOrderAndEndsOnTheLast) {
    setTexts({"A", "B", "C"});
    makeCurrent("A");
    // Each new sig becomes the current one and the next goes after it, which keeps the file's
    // order: A, x, y, z, then B. The index counts from 0, so z is at 3.
    const auto counts = sigdata::addImported(state(), {"x", "y", "z"});
    EXPECT_EQ(counts.imported, 3u);
    EXPECT_EQ(texts(), (V{"A", "x", "y", "z", "B", "C"}));
    EXPECT_EQ(current(), "z");
    EXPECT_EQ(sigdata::currentIndex(state()), 3u);
}

TEST_F(Import, LeavesOutTooLongEmptyAndKnownSigsAndCountsEachReason) {
    // "A", the last sig set, is current, so the accepted texts follow it.
    setTexts({"kept", "A"});
    const std::string longest(1200, 'l');
    const auto counts =
        sigdata::addImported(state(), {
                                          longest,                 // exactly the memo's limit: in
                                          std::string(1201, 'l'),  // one more: too long
                                          "",                      // empty
                                          "kept",                  // already in the list
                                          "KEPT",                  // another text (bytes differ)
                                          "new",                   // in
                                          "new",                   // now in the list: left out
                                      });
    EXPECT_EQ(counts.imported, 3u);
    EXPECT_EQ(counts.tooLong, 1u);
    EXPECT_EQ(counts.empty, 1u);
    // One is "kept", the other the second "new": each text is compared with the list as it has
    // grown so far. The counts 3, 1, 1 and 2 add up to the seven texts given.
    EXPECT_EQ(counts.duplicate, 2u);
    EXPECT_EQ(texts(), (V{"kept", "A", longest, "KEPT", "new"}));
}

// With no current sig to follow, the first text has to start the list.
TEST_F(Import, IntoAnEmptyListTheFirstBecomesTheHead) {
    const auto counts = sigdata::addImported(state(), {"one", "two"});
    EXPECT_EQ(counts.imported, 2u);
    EXPECT_EQ(texts(), (V{"one", "two"}));
    EXPECT_EQ(current(), "two");
}

TEST_F(Import, AFileIsReadSplitAndSavedOnce) {
    setTexts({"A"});
    // Gives the database an inode to compare with before the import.
    ASSERT_TRUE(sigdata::SaveSigs(state()));
    const ino_t before = dbInode();
    writeBytes(dir.file("quotes"), "one\n%\ntwo\n%\nA\n%\n");
    const auto counts = sigdata::importSigFile(state(), dir.file("quotes"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->imported, 2u);
    EXPECT_EQ(counts->duplicate, 1u);
    EXPECT_EQ(escaped(readBytes(dir.file("SIGS.DB")).value_or("")),
              escaped(records({"A", "one", "two"})));
    EXPECT_NE(dbInode(), before) << "replaced by one atomic save";
    EXPECT_TRUE(events.empty());
}

TEST_F(Import, NothingNewSavesNothing) {
    setTexts({"A"});
    ASSERT_TRUE(sigdata::SaveSigs(state()));
    const ino_t before = dbInode();
    // Two records of which neither can be added: "A" is known and the other is empty.
    writeBytes(dir.file("same"), nul("A") + nul(""));
    const auto counts = sigdata::importSigFile(state(), dir.file("same"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->imported, 0u);
    EXPECT_EQ(counts->duplicate, 1u);
    EXPECT_EQ(counts->empty, 1u);
    EXPECT_EQ(dbInode(), before);
}

TEST_F(Import, AFileThatCannotBeReadIsReportedAndChangesNothing) {
    setTexts({"A", "B"});
    ASSERT_TRUE(sigdata::SaveSigs(state()));
    const ino_t before = dbInode();
    ::mkdir(dir.file("folder").c_str(), 0755);
    ::mkfifo(dir.file("fifo").c_str(), 0644);
    ::symlink("/dev/zero", dir.file("endless").c_str());
    // The fifo has no writer, so an ordinary open for reading would wait for ever, and /dev/zero
    // never ends. Import has to refuse both rather than hang.
    struct Case {
        std::string path;
        std::string event;
    };
    for (const Case& c : {Case{dir.file("missing"), "io 2"}, Case{dir.file("no/such/x"), "io 3"},
                          Case{dir.file("folder"), "io 5"}, Case{dir.file("fifo"), "io 5"},
                          Case{dir.file("endless"), "io 5"}}) {
        events.clear();
        EXPECT_FALSE(sigdata::importSigFile(state(), c.path)) << c.path;
        EXPECT_EQ(events, V{c.event}) << c.path;
        EXPECT_EQ(texts(), (V{"A", "B"}));
        // The current sig counts as part of "nothing changed", as it decides where the next sig
        // goes.
        EXPECT_EQ(current(), "B");
        EXPECT_EQ(dbInode(), before);
    }
}

// A file over the bound is refused before a byte of it is read (a 2 GB sparse file used to be read
// until memory ran out); one at the bound is a file like any other.
TEST_F(Import, AFileOverTheBoundIsRefusedUnread) {
    setTexts({"A"});
    ASSERT_TRUE(sigdata::SaveSigs(state()));
    const ino_t before = dbInode();
    wren_test::writeBytes(dir.file("big"), "");
    // Sets the size without writing data: one byte over the bound is enough to be refused.
    ASSERT_EQ(::truncate(dir.file("big").c_str(), sigdata::kMaxImportBytes + 1), 0);
    events.clear();
    // Created after the files are prepared, so that only reads made by the import are counted.
    wren_test::SysCallFaults faults;
    EXPECT_FALSE(sigdata::importSigFile(state(), dir.file("big")));
    EXPECT_EQ(faults.reads, 0);
    // The event carries the size of the refused file.
    EXPECT_EQ(events, V{"too big " + std::to_string(sigdata::kMaxImportBytes + 1)});
    EXPECT_EQ(texts(), V{"A"});
    EXPECT_EQ(dbInode(), before);
}

// The number makes a slow search for duplicates show: comparing each text with all those before it
// would take about 100000 * 100000 / 2, or 5 billion, comparisons.
TEST_F(Import, AHundredThousandQuotations) {
    std::string file;
    for (int i = 0; i < 100000; ++i) file += "quotation " + std::to_string(i) + "\nline two\n%\n";
    writeBytes(dir.file("fortunes"), file);
    const auto counts = sigdata::importSigFile(state(), dir.file("fortunes"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->imported, 100000u);
    EXPECT_EQ(state().SigCount, 100000u);
    EXPECT_STREQ(state().SigHead->Text, "quotation 0\r\nline two");
    EXPECT_STREQ(state().SigCurrent->Text, "quotation 99999\r\nline two");
    EXPECT_EQ(sigdata::currentIndex(state()), 99999u);
    // Read back as the database it was saved as.
    sigdata::FreeSigs(state());
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    EXPECT_EQ(state().SigCount, 100000u);
}

}  // namespace
