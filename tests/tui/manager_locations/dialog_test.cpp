/*
 * Drives a running program through the file dialogs opened by F3, F4 and F5, and checks what a
 * choice, a cancellation or a refusal leaves on disk and in memory. Steps are queued on the
 * harness first and carried out inside run(), which also starts the program unless the test has
 * already called start(). A dialog is therefore inspected from within a step, while it is open,
 * and the results are checked after run(). The files and the current folder that a case needs are
 * set up before start-up. The length rule itself is also tested directly on StorablePath, without
 * a program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locations_fixture.h"
#include "manager/history_ids.h"
#include "manager/location_choice.h"
#include "manager/messages.h"
#include "support/sig_folder.h"
#include "support/test_names.h"

namespace wren_test {
namespace {

using namespace wrenlist;

struct DialogCase {
    std::uint16_t key;
    const char* title;
    std::string sigdata::SigState::*location;
};

const DialogCase kDialogCases[] = {
    {tv::kbF3, "Select SigsBase File", &sigdata::SigState::SigsDbPath},
    {tv::kbF4, "Select Active Sig File", &sigdata::SigState::ActiveSigPath},
    {tv::kbF5, "Select E-mail Info File", &sigdata::SigState::EmailInfoPath},
};

// Failure messages name the case.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.title;
}

class FileDialogOfEachCommand : public LocationsTest,
                                public ::testing::WithParamInterface<DialogCase> {};

TEST_P(FileDialogOfEachCommand, StartsAtTheWildcardWithTheSharedHistory) {
    const DialogCase& c = GetParam();
    // Stays at -1 if the step never runs, so the check for a row of at least 0 fails in that case
    // too.
    int titleRow = -1;
    harness.thenKey(c.key);
    // The step runs later, inside run(), and writes to titleRow by reference. Esc closes the
    // dialog again once it has been recorded.
    harness.then([&](tv::HeadlessBackend& b) {
        noteFileDialog();
        titleRow = b.findLine(c.title);
        b.pushKey(tv::kbEsc);
    });

    run();

    ASSERT_EQ(dialogs.size(), 1u);
    const SeenDialog& d = dialogs[0];
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.name, "*.*");
    // The same number is expected for all three keys; this is what makes the dialogs share one
    // list of names.
    EXPECT_EQ(d.historyId, 1);
    // The titles are compared in the order in which noteFileDialog meets the buttons among the
    // subviews, so a changed order fails as well.
    EXPECT_EQ(d.buttons, (std::vector<std::string>{"O~K~", "~O~pen", "Cancel"}));
    EXPECT_NE(std::find(d.labels.begin(), d.labels.end(), "~F~ile name"), d.labels.end());
    EXPECT_GE(titleRow, 0) << harness.screen().dump();
}

INSTANTIATE_TEST_SUITE_P(Commands, FileDialogOfEachCommand, ::testing::ValuesIn(kDialogCases),
                         [](const auto& testCase) {
                             // The titles hold spaces and a hyphen, which a gtest name may not
                             // contain, so they are converted first.
                             return wren_test::wordsName(testCase.param.title);
                         });

// How a dialog is left without a choice.
enum class Leave { Esc, CancelButton, EscAfterTypingAName };

struct CancelCase {
    const char* name;
    std::uint16_t key;
    Leave leave;
    bool withConfig;
};

// The names go into the test names unchanged: they have to be unique and made of letters, digits
// and underscores.
const CancelCase kCancelCases[] = {
    {"F3_Esc", tv::kbF3, Leave::Esc, true},
    {"F4_Esc", tv::kbF4, Leave::Esc, true},
    {"F5_Esc", tv::kbF5, Leave::Esc, true},
    {"F3_Cancel_button", tv::kbF3, Leave::CancelButton, true},
    {"F4_Cancel_button", tv::kbF4, Leave::CancelButton, true},
    {"F5_Cancel_button", tv::kbF5, Leave::CancelButton, true},
    {"F3_typed_then_Esc", tv::kbF3, Leave::EscAfterTypingAName, true},
    {"F3_no_config", tv::kbF3, Leave::EscAfterTypingAName, false},
    {"F4_no_config", tv::kbF4, Leave::CancelButton, false},
    {"F5_no_config", tv::kbF5, Leave::Esc, false},
};

// Failure messages name the case.
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class Cancelling : public LocationsTest, public ::testing::WithParamInterface<CancelCase> {};

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // A directory is iterated in no specified order, so two listings can be compared only once
    // they are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(Cancelling, ChangesNothing) {
    const CancelCase& c = GetParam();
    const std::string config = configBytes("SIGS.DB", "", "EMAIL.INF");
    if (c.withConfig) write(kConfigFileName, config);
    write("SIGS.DB", records({"one", "two"}));
    // Started here rather than by run(), so that the snapshots below show the program after
    // start-up and before the dialog.
    start();
    const std::vector<bool> states = commandStates();
    // The node's address is kept, not its text: loading the same file again would give an equal
    // text.
    const sigdata::TSigNode* current = state().SigCurrent;
    const std::vector<std::string> files = namesIn(dir.path());

    harness.thenKey(c.key);
    harness.then([&](tv::HeadlessBackend& b) {
        tv::TFileDialog* d = fileDialogInFront();
        // In a lambda this leaves only the step, not the test; the checks after run() are still
        // made.
        ASSERT_NE(d, nullptr);
        switch (c.leave) {
            case Leave::Esc:
                b.pushKey(tv::kbEsc);
                break;
            case Leave::CancelButton: {
                const tv::TPoint p = centreOf(*buttonOf(*d, "Cancel"));
                b.pushClick(p.x, p.y);
                break;
            }
            case Leave::EscAfterTypingAName:
                // The name is typed but never accepted, so neither a file NEW.DB nor a changed
                // location may result.
                b.pushText("NEW.DB");
                b.pushKey(tv::kbEsc);
                break;
        }
    });
    run();

    // An empty optional stands for a file that does not exist: without a configuration at the
    // start, cancelling must not create one.
    EXPECT_EQ(bytes(kConfigFileName), c.withConfig ? std::optional(config) : std::nullopt);
    EXPECT_EQ(commandStates(), states);
    EXPECT_EQ(state().SigCurrent, current);  // not even loaded again
    EXPECT_EQ(namesIn(dir.path()), files);
    EXPECT_EQ(state().SigsDbPath, c.withConfig ? "SIGS.DB" : "");
    EXPECT_EQ(state().ActiveSigPath, "");
    EXPECT_EQ(state().EmailInfoPath, c.withConfig ? "EMAIL.INF" : "");
    EXPECT_TRUE(harness.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Cancelling, ::testing::ValuesIn(kCancelCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using History = LocationsTest;

// The same name is accepted twice, in the dialog of F3 and in that of F5, yet the shared list is
// expected to hold it once.
TEST_F(History, TheThreeDialogsShareOneListOfChosenNames) {
    choose(tv::kbF3, "SIGS.DB");
    harness.thenKey(tv::kbF5);
    // In the e-mail info dialog: Down opens the list, Enter takes its entry, Enter accepts it.
    harness.then([](tv::HeadlessBackend& b) { b.pushKey(tv::kbDown); });
    harness.then([](tv::HeadlessBackend& b) { b.pushKey(tv::kbEnter); });
    harness.then([](tv::HeadlessBackend& b) { b.pushKey(tv::kbEnter); });

    run();

    // The e-mail info dialog offered the database's name: taking it is refused, since the
    // database may not be the e-mail info file.
    EXPECT_EQ(tv::historyCount(kLocationHistoryId), 1u);
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_NE(harness.boxes[0].text.find("the sig database -"), std::string::npos)
        << harness.boxes[0].text;
    EXPECT_EQ(state().EmailInfoPath, "");
    // The earlier choice survives the refusal. It is stored as a full path although only the bare
    // name was typed.
    EXPECT_EQ(state().SigsDbPath, path("SIGS.DB"));
}

// A full path of up to 79 characters is stored as it is, even when a relative one would be
// shorter. A longer one is cut to the part below the folder if that part has at most 79
// characters; otherwise there is no result.
TEST(StorablePath, IsTheFullPathOrTheRelativeOneThatFits) {
    const std::string folder = "/home/robin/sigs";
    const std::string below = folder + "/" + std::string(70, 'n');  // 87 in all, 70 relative
    struct Case {
        std::string fullPath, folder;
        std::optional<std::string> stored;
    };
    // The folder has 16 characters. With "/sub/" and 70 letters the full path has 91, too many,
    // but "sub/" and the letters make 74 and fit. With 80 letters directly below the folder the
    // relative path is still one too long. Below "/" a path of 80 loses just its slash and fits
    // with 79.
    const Case cases[] = {
        {folder + "/SIGS.DB", folder, folder + "/SIGS.DB"},
        {"/" + std::string(78, 'f'), folder, "/" + std::string(78, 'f')},  // 79: fits
        {below, folder, std::string(70, 'n')},
        {below, folder + "/", std::string(70, 'n')},
        {folder + "/sub/" + std::string(70, 's'), folder, "sub/" + std::string(70, 's')},
        {folder + "/" + std::string(80, 'r'), folder, std::nullopt},   // neither fits
        {"/other" + below, folder, std::nullopt},                      // not below the folder
        {folder + "x/" + std::string(70, 'n'), folder, std::nullopt},  // a folder of a longer name
        {"/" + std::string(79, 'r'), "/", std::string(79, 'r')},
        {below, "", std::nullopt},  // the current folder is unknown
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorablePath(c.fullPath, c.folder), c.stored) << c.fullPath << " in " << c.folder;
    }
}

// Where a chosen file's path ends up, with the test's directory as the current folder.
enum class Stored { Full, Relative, Refused };

struct LengthCase {
    const char* name;
    std::uint16_t key;
    std::size_t pathLength;  // of the full path
    Stored stored;
    const char* below =
        "";  // a folder of the test's directory the file is in, or a sibling ("../")
};

// 79 and 80 lie on either side of the limit for a full path. At 200 the relative path is too long
// as well, and in "../other" there is no relative path to fall back on.
const LengthCase kLengthCases[] = {
    {"database_79", tv::kbF3, 79, Stored::Full},
    {"database_80", tv::kbF3, 80, Stored::Relative},
    {"active_sig_79", tv::kbF4, 79, Stored::Full},
    {"active_sig_200", tv::kbF4, 200, Stored::Refused},
    {"email_info_80", tv::kbF5, 80, Stored::Relative},
    {"email_info_100_in_a_subfolder", tv::kbF5, 100, Stored::Relative, "sub"},
    {"database_80_in_another_folder", tv::kbF3, 80, Stored::Refused, "../other"},
};

// Failure messages name the case.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class PathLength : public LocationsTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PathLength, OnlyPathsThatFitALocationAreTaken) {
    const LengthCase& c = GetParam();
    // The test's directory is the current folder, with the case's folders inside it; the
    // "other" folder is one level down too, and the program is started in "work" beside it.
    const bool elsewhere = std::string_view(c.below).starts_with("../");
    const std::string work = elsewhere ? "work/" : "";
    // "../other" becomes "other/", "sub" becomes "sub/" and an empty value stays empty, so the
    // result can be put straight before a file name.
    const std::string folder = elsewhere  ? std::string(c.below).substr(3) + "/"
                               : *c.below ? std::string(c.below) + "/"
                                          : "";
    // The subtraction below is unsigned and would wrap round to a huge count if the directory's
    // path were longer than the length wanted. This also leaves room for a few letters of the
    // name.
    ASSERT_LT(path(work + folder).size() + 2, c.pathLength)
        << "the test directory's path is too long";
    // Pads the name until the full path has the exact length. If path("sub/") has 35 characters, a
    // length of 100 needs 65 letters, and the relative path then has 69.
    const std::string name = folder + std::string(c.pathLength - path(folder).size(), 'L');
    ASSERT_EQ(path(name).size(), c.pathLength);
    if (!folder.empty()) std::filesystem::create_directories(path(folder));
    if (elsewhere) {
        std::filesystem::create_directories(path(work));
        // Must come before run(), since the program is started there and its relative paths depend
        // on the current folder.
        std::filesystem::current_path(path(work));
    }
    // Typed as a full path, so that a file outside the current folder can be named too.
    choose(c.key, path(name));

    run();

    const std::string inWork = elsewhere ? work : "";
    if (c.stored != Stored::Refused) {
        EXPECT_TRUE(harness.boxes.empty());
        EXPECT_TRUE(bytes(inWork + kConfigFileName).has_value());
        const std::string& stored = c.key == tv::kbF3   ? state().SigsDbPath
                                    : c.key == tv::kbF4 ? state().ActiveSigPath
                                                        : state().EmailInfoPath;
        // The name includes the subfolder, so for "sub" the relative path expected starts with
        // "sub/".
        EXPECT_EQ(stored, c.stored == Stored::Full ? path(name) : name);
        // Choosing a database that does not exist creates it, while the other two commands only
        // record the path.
        EXPECT_EQ(bytes(name).has_value(), c.key == tv::kbF3);
        return;
    }
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Warning");
    EXPECT_EQ(harness.boxes[0].text, kPathTooLongWarning);
    // Calling front() or back() on an empty vector is undefined, so the test has to stop here if
    // there are no lines.
    ASSERT_FALSE(harness.boxes[0].lines().empty());
    EXPECT_EQ(harness.boxes[0].lines().front(), "Corvanel");
    EXPECT_EQ(harness.boxes[0].lines().back(), "location not changed.  Vorbo");
    EXPECT_FALSE(bytes(inWork + kConfigFileName).has_value());
    EXPECT_FALSE(bytes(name).has_value());
    // The joined text is empty only if each of the three locations is.
    EXPECT_EQ(state().SigsDbPath + state().ActiveSigPath + state().EmailInfoPath, "");
    // One value for each entry of kLocationDependentCommands; the count has to follow that list.
    EXPECT_EQ(commandStates(), std::vector<bool>(5, false));
}

INSTANTIATE_TEST_SUITE_P(Cases, PathLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// SIGSDB.CFG ends a line at CR and its text at 26; such a name would come back as other paths.
class UnstorablePath : public LocationsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnstorablePath, IsRefusedWithAWarning) {
    const std::string name = GetParam();
    // The file exists and holds a valid sig, so its name is the reason for the refusal, and an
    // empty list afterwards shows that it was not loaded.
    write(name, records({"a sig"}));
    harness.thenKey(tv::kbF3);
    harness.then([&](tv::HeadlessBackend& b) { clickEntry(b, name, tv::meDoubleClick); });

    run();

    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Warning");
    EXPECT_EQ(harness.boxes[0].text, kPathUnstorableWarning);
    EXPECT_FALSE(bytes(kConfigFileName).has_value());
    EXPECT_EQ(state().SigsDbPath, "");
    EXPECT_EQ(state().SigHead, nullptr);
    EXPECT_EQ(commandStates(), std::vector<bool>(5, false));
}

// The escape \x1a ends at the "I" because that is no hex digit; a following letter from A to F
// would be read as part of it.
INSTANTIATE_TEST_SUITE_P(Names, UnstorablePath,
                         ::testing::Values(std::string("CR\rIN.DB"), std::string("EOT\x1aIN.DB")),
                         [](const auto& testCase) {
                             // Named by index, as the values hold control characters. A third
                             // value needs a name of its own here, since gtest rejects duplicates.
                             return testCase.index == 0 ? "CR" : "EndOfText";
                         });

}  // namespace
}  // namespace wren_test
