/*
 * Tests what happens when the user picks one of three file locations: the database with F3, the
 * active sig file with F4, the e-mail info file with F5. Files are written first, choose() queues
 * the keys and the typed name, and run() plays them. Afterwards the tests compare the saved
 * configuration, the enabled commands, the loaded sigs and the files on disk. Most situations are
 * rows of one table run by a parameterized test; those that need several choices in a row have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "locations_fixture.h"

namespace wren_test {
namespace {

using namespace wrenlist;
using States = std::vector<bool>;  // cmAddSig, cmDeleteSig, cmDisplaySigs, cmChooseSig, cmSigChoose

const States kNone = {false, false, false, false, false};
const States kAll = {true, true, true, true, true};
// The first three commands need only a database; the last two also need a location for the active
// sig.
const States kAllButChoosing = {true, true, true, false, false};

// "@" in a case's texts stands for the test's directory.
struct ChoiceCase {
    // Also becomes the test's name through testNameOf, so names must still differ once their
    // punctuation and blanks have turned into '_'.
    const char* name;
    // Nothing means that the program starts without a configuration file.
    std::optional<std::string> config;
    std::vector<std::pair<std::string, std::string>> files;
    std::uint16_t key;
    std::string typed;
    // Only the location just chosen is stored as a full path; the others keep the form they had,
    // so "ACTIVE.SIG" may stand beside "@/NEW.DB".
    std::string configAfter;
    States states;
    std::vector<std::string> sigs;
    // The last sig loaded becomes the current one; nothing when the list is empty.
    std::optional<std::string> current;
    // Files afterwards: the bytes, or nothing when the file must not exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> filesAfter;
};

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string bytesOf(const char (&literal)[N]) {
    // N counts the NUL the compiler appends, so one is taken off. kTwoSigs gets 21 bytes: 9 + 1
    // for the first sig and 10 + 1 for the second. Without the length the string would end after
    // the first 9.
    return std::string(literal, N - 1);
}

const std::string kTwoSigs = bytesOf("first sig\0second sig\0");
// Each NUL ends a sig while line breaks stay inside it, so this loads as two sigs: the two lines
// of text, then the binary piece.
const std::string kOtherKind = bytesOf("line one\r\nline two\0\x01\x02 binary\0");
// Reading stops at the leading 0x1A byte, so "old sig" is never loaded, yet the file must keep all
// its bytes.
const std::string kEndOfTextFirst = bytesOf(
    "\x1a"
    "old sig\0");

const ChoiceCase kChoiceCases[] = {
    {"new database is created empty",
     std::nullopt,
     {},
     tv::kbF3,
     "NEW.DB",
     configBytes("@/NEW.DB", "", ""),
     kAllButChoosing,
     {},
     std::nullopt,
     {{"NEW.DB", ""}}},
    {"new database with an active sig location enables choosing",
     configBytes("", "ACTIVE.SIG", ""),
     {},
     tv::kbF3,
     "NEW.DB",
     configBytes("@/NEW.DB", "ACTIVE.SIG", ""),
     kAll,
     {},
     std::nullopt,
     {{"NEW.DB", ""}, {"ACTIVE.SIG", std::nullopt}}},
    {"existing empty database is left empty",
     std::nullopt,
     {{"OLD.DB", ""}},
     tv::kbF3,
     "OLD.DB",
     configBytes("@/OLD.DB", "", ""),
     kAllButChoosing,
     {},
     std::nullopt,
     {{"OLD.DB", ""}}},
    {"file of another kind loads by the database rules and is not changed",
     std::nullopt,
     {{"NOTES.TXT", kOtherKind}},
     tv::kbF3,
     "NOTES.TXT",
     configBytes("@/NOTES.TXT", "", ""),
     kAllButChoosing,
     {"line one\r\nline two", "\x01\x02 binary"},
     "\x01\x02 binary",
     {{"NOTES.TXT", kOtherKind}}},
    {"file that begins with an end-of-text byte holds no sig and is kept",
     std::nullopt,
     {{"ODD.DB", kEndOfTextFirst}},
     tv::kbF3,
     "ODD.DB",
     configBytes("@/ODD.DB", "", ""),
     kAllButChoosing,
     {},
     std::nullopt,
     {{"ODD.DB", kEndOfTextFirst}}},
    {"another database replaces the list",
     configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"),
     {{"SIGS.DB", kTwoSigs}, {"OTHER.DB", bytesOf("other sig\0")}},
     tv::kbF3,
     "OTHER.DB",
     configBytes("@/OTHER.DB", "ACTIVE.SIG", "EMAIL.INF"),
     kAll,
     {"other sig"},
     "other sig",
     {{"SIGS.DB", kTwoSigs}}},
    {"active sig file without a database enables nothing",
     std::nullopt,
     {},
     tv::kbF4,
     "ACTIVE.SIG",
     configBytes("", "@/ACTIVE.SIG", ""),
     kNone,
     {},
     std::nullopt,
     {{"ACTIVE.SIG", std::nullopt}}},
    {"active sig file with a database enables choosing",
     configBytes("SIGS.DB", "", ""),
     {{"SIGS.DB", kTwoSigs}},
     tv::kbF4,
     "ACTIVE.SIG",
     configBytes("SIGS.DB", "@/ACTIVE.SIG", ""),
     kAll,
     {"first sig", "second sig"},
     "second sig",
     {{"ACTIVE.SIG", std::nullopt}}},
    {"e-mail info file without an active sig location enables nothing",
     configBytes("SIGS.DB", "", ""),
     {{"SIGS.DB", kTwoSigs}},
     tv::kbF5,
     "EMAIL.INF",
     configBytes("SIGS.DB", "", "@/EMAIL.INF"),
     kAllButChoosing,
     {"first sig", "second sig"},
     "second sig",
     {{"EMAIL.INF", std::nullopt}}},
    // The start-up leaves the sig window's Choose enabled here: no sig window can open.
    {"e-mail info file without a database enables nothing",
     configBytes("", "ACTIVE.SIG", ""),
     {},
     tv::kbF5,
     "EMAIL.INF",
     configBytes("", "ACTIVE.SIG", "@/EMAIL.INF"),
     {false, false, false, false, true},
     {},
     std::nullopt,
     {{"EMAIL.INF", std::nullopt}}},
    {"the same location again rewrites the configuration",
     std::string("@/SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n\x1a"
                 "left over"),
     {{"SIGS.DB", kTwoSigs}},
     tv::kbF5,
     "EMAIL.INF",
     configBytes("@/SIGS.DB", "ACTIVE.SIG", "@/EMAIL.INF"),
     kAll,
     {"first sig", "second sig"},
     "second sig",
     {}},
};

// Failure messages name the case.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

// Replaces every '@', so a case cannot contain one of its own. The directory's name is appended
// without being scanned again: with home "/tmp/t", "@/NEW.DB" becomes "/tmp/t/NEW.DB".
std::string expand(const std::string& text, const std::string& home) {
    std::string out;
    for (char c : text) {
        if (c == '@')
            out += home;
        else
            out += c;
    }
    return out;
}

class Choosing : public LocationsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choosing, StoresSavesAndEnablesAsTheLocationsAllow) {
    const ChoiceCase& c = GetParam();
    const std::string& home = this->home();
    // The configuration and the files have to be in place before run(), because the program reads
    // them as it starts.
    if (c.config) write(kConfigFileName, expand(*c.config, home));
    for (const auto& [name, content] : c.files) write(name, content);
    choose(c.key, c.typed);

    run();

    // The message after << is evaluated only on failure, when there is at least one box, so
    // front() is never called on an empty list.
    EXPECT_TRUE(harness.boxes.empty()) << harness.boxes.front().text;
    EXPECT_EQ(wren_test::escaped(bytes(kConfigFileName).value_or("<none>")),
              wren_test::escaped(expand(c.configAfter, home)));
    EXPECT_EQ(commandStates(), c.states);
    EXPECT_EQ(sigTexts(), c.sigs);
    EXPECT_EQ(currentText(), c.current);
    // The state keeps its own count, which has to agree with the list.
    EXPECT_EQ(state().SigCount, c.sigs.size());
    for (const auto& [name, expected] : c.filesAfter) {
        const auto actual = bytes(name);
        EXPECT_EQ(actual.has_value(), expected.has_value()) << name;
        // The bytes are compared only when both sides have some; a file that should exist but does
        // not, or the reverse, has already failed above.
        if (actual && expected) {
            EXPECT_EQ(wren_test::escaped(*actual), wren_test::escaped(*expected)) << name;
        }
    }
}

// Test names may hold only letters, digits and underscores, so each case's description is
// converted first.
INSTANTIATE_TEST_SUITE_P(Cases, Choosing, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& testCase) { return testNameOf(testCase.param.name); });

using ChoosingInTurn = LocationsTest;

TEST_F(ChoosingInTurn, TheDatabaseInUseIsReadAgainFromItsFile) {
    write(kConfigFileName, configBytes("SIGS.DB", "ACTIVE.SIG", ""));
    write("SIGS.DB", kTwoSigs);
    // Started before the file is rewritten, so that the old sigs are loaded and the later choice
    // has something to replace.
    start();
    ASSERT_EQ(sigTexts(), (std::vector<std::string>{"first sig", "second sig"}));
    // Changed behind the program's back: choosing the file again shows what it holds now.
    write("SIGS.DB", bytesOf("a\0b\0c\0"));
    choose(tv::kbF3, "SIGS.DB");

    run();

    EXPECT_EQ(sigTexts(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(currentText(), "c");
    EXPECT_EQ(state().SigCount, 3u);
    EXPECT_EQ(wren_test::escaped(*bytes("SIGS.DB")), wren_test::escaped(bytesOf("a\0b\0c\0")));
}

TEST_F(ChoosingInTurn, ADatabaseAfterTheActiveSigFileEnablesChoosing) {
    choose(tv::kbF4, "ACTIVE.SIG");
    States between;
    // This step only looks and pushes no input, so the harness goes straight on to the next
    // choice. It writes to a local variable, which outlives run().
    harness.then([&](tv::HeadlessBackend&) { between = commandStates(); });
    choose(tv::kbF3, "SIGS.DB");

    run();

    // An active sig location alone enables nothing; the database chosen after it enables all five
    // commands at once.
    EXPECT_EQ(between, kNone);
    EXPECT_EQ(commandStates(), kAll);
    EXPECT_EQ(*bytes(kConfigFileName), configBytes(path("SIGS.DB"), path("ACTIVE.SIG"), ""));
}

TEST_F(ChoosingInTurn, KeyboardSetUpFromNothingThenF9WritesTheActiveSig) {
    // The length 10 is exactly that of the text; the NUL that ends the sig is added separately.
    write("SIGS.DB", std::string("Carpe diem", 10) + '\0');
    write("EMAIL.INF", "A. Writer\r\nTown\r\n");
    choose(tv::kbF3, "SIGS.DB");
    choose(tv::kbF4, "ACTIVE.SIG");
    choose(tv::kbF5, "EMAIL.INF");
    // F9 comes last because writing the active sig uses all three locations chosen before it.
    harness.thenKey(tv::kbF9);

    run();

    // Without a configuration the start-up shows four boxes; they are counted apart from
    // harness.boxes, which must stay empty.
    EXPECT_EQ(startUpBoxes, 4u);
    EXPECT_TRUE(harness.boxes.empty()) << harness.boxes.front().text;
    EXPECT_EQ(
        wren_test::escaped(*bytes(kConfigFileName)),
        wren_test::escaped(configBytes(path("SIGS.DB"), path("ACTIVE.SIG"), path("EMAIL.INF"))));
    // The file holds a "-- " line, the current sig, an empty line, and then the e-mail info as it
    // stands in its file.
    EXPECT_EQ(wren_test::escaped(bytes("ACTIVE.SIG").value_or("<none>")),
              "-- \\r\\nCarpe diem\\r\\n\\r\\nA. Writer\\r\\nTown\\r\\n");
    EXPECT_EQ(commandStates(), kAll);
}

TEST_F(ChoosingInTurn, ANameTypedWithADirectoryIsStoredAsTheFullPath) {
    // The directory is made beforehand, so only the database itself is new.
    std::filesystem::create_directory(file("sub"));
    choose(tv::kbF3, "sub/../sub/SIGS.DB");

    run();

    // The detour through ".." is removed before the path is stored.
    EXPECT_EQ(*bytes(kConfigFileName), configBytes(path("sub/SIGS.DB"), "", ""));
    // The new database is created empty in that directory; a missing file would give no value and
    // fail here.
    EXPECT_EQ(bytes("sub/SIGS.DB"), "");
}

}  // namespace
}  // namespace wren_test
