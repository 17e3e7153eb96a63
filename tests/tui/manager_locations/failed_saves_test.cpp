#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "locations_fixture.h"
#include "manager/commands.h"
#include "platform/files/sys_calls.h"

namespace wren_test {
namespace {

using namespace wrenlist;

// Fails the file layer's open of any path that contains `part`, either for creating (O_CREAT)
// or for reading, with the errno given (the first `times` such opens; -1: all); restored at the
// end of the scope.
class FailingOpen {
  public:
    FailingOpen(std::string part, bool creating, int err, int times = -1) {
        files::resetSysCalls();
        rule() = Rule{std::move(part), creating, err, times};
        files::sysCalls().open = [](const char* path, int flags, mode_t mode) -> int {
            Rule& r = rule();
            const bool creates = (flags & O_CREAT) != 0;
            if (r.times != 0 && creates == r.creating &&
                std::string(path).find(r.part) != std::string::npos) {
                if (r.times > 0) --r.times;
                errno = r.err;
                return -1;
            }
            return ::open(path, flags, mode);
        };
    }
    ~FailingOpen() { files::resetSysCalls(); }
    FailingOpen(const FailingOpen&) = delete;
    FailingOpen& operator=(const FailingOpen&) = delete;

  private:
    struct Rule {
        std::string part;
        bool creating;
        int err;
        int times;
    };
    static Rule& rule() {
        static Rule r;
        return r;
    }
};

struct FailedSave;

class FailedSaves : public LocationsTest, public ::testing::WithParamInterface<FailedSave> {
  public:
    Harness& h() { return harness; }
    using LocationsTest::choose;
    using LocationsTest::path;
};

// Where the sig window's buttons are pressed with the mouse at 80x25.
constexpr int kButtonRow = 18;
constexpr int kMemoRow = 6;
constexpr int kMemoColumn = 3;
tv::TPoint buttonAt(std::uint16_t command) {
    return {1 + 11 * (command - cmSigAdd) + 5, kButtonRow};
}

// One save that fails once, through the command a user gives, and what the next try gives.
struct FailedSave {
    const char* name;
    const char* tempPart;  // the temporary file whose creation fails
    int err;
    int code;
    const char* target;
    std::optional<std::string> before;  // the target after the failed save: as it was
    std::string after;                  // the target after the second try
    void (*act)(FailedSave&, FailedSaves&, int attempt);
    std::vector<std::string> sigs = {"old"};
};

// Types into the memo (clicked first: a pressed button keeps the focus) and presses "Add sig".
void addSig(FailedSaves&, Harness& h, const std::string& text) {
    h.then([](tv::HeadlessBackend& b) { b.pushClick(kMemoColumn, kMemoRow); });
    h.thenText(text);
    const tv::TPoint add = buttonAt(cmSigAdd);
    h.then([add](tv::HeadlessBackend& b) { b.pushClick(add.x, add.y); });
}

const FailedSave kFailedSaves[] = {
    {"sig database, Add sig", ".SIGS.DB.wren-tmp-", ENOSPC, 101, "SIGS.DB", records({"old"}),
     records({"old", "typed", "second"}),
     [](FailedSave&, FailedSaves& t, int attempt) {
         if (attempt == 0) t.h().thenKey(tv::kbF6);
         addSig(t, t.h(), attempt == 0 ? "typed" : "second");
     }},
    {"sig database, Delete",
     ".SIGS.DB.wren-tmp-",
     EACCES,
     5,
     "SIGS.DB",
     records({"old", "keep"}),
     records({}),
     [](FailedSave&, FailedSaves& t, int attempt) {
         if (attempt == 0) t.h().thenKey(tv::kbF8);
         const tv::TPoint del = buttonAt(cmSigDelete);
         t.h().then([del](tv::HeadlessBackend& b) { b.pushClick(del.x, del.y); });
     },
     {"old", "keep"}},
    {"active sig file, F9", ".ACTIVE.SIG.wren-tmp-", ENOSPC, 101, "ACTIVE.SIG",
     std::string("old active"), "-- \r\nold\r\n\r\n",
     [](FailedSave&, FailedSaves& t, int) { t.h().thenKey(tv::kbF9); }},
    {"active sig file, Choose", ".ACTIVE.SIG.wren-tmp-", EIO, 101, "ACTIVE.SIG",
     std::string("old active"), "-- \r\nold\r\n\r\n",
     [](FailedSave&, FailedSaves& t, int attempt) {
         if (attempt == 0) t.h().thenKey(tv::kbF8);
         const tv::TPoint choose = buttonAt(cmSigChoose);
         t.h().then([choose](tv::HeadlessBackend& b) { b.pushClick(choose.x, choose.y); });
     }},
    {"SIGSDB.CFG, F5", ".SIGSDB.CFG.wren-tmp-", EACCES, 5, kConfigFileName,
     configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"), "",
     [](FailedSave& c, FailedSaves& t, int) {
         t.choose(tv::kbF5, "OTHER.INF");
         c.after = configBytes("SIGS.DB", "ACTIVE.SIG", t.path("OTHER.INF"));
     }},
    {"new sig database, F3", ".NEW.DB.wren-tmp-", ENOSPC, 101, "NEW.DB", std::nullopt,
     records({"first"}),
     [](FailedSave&, FailedSaves& t, int attempt) {
         if (attempt == 0) {
             t.choose(tv::kbF3, "NEW.DB");
         } else {
             t.h().thenKey(tv::kbF6);
             addSig(t, t.h(), "first");
         }
     }},
};

std::ostream& operator<<(std::ostream& out, const FailedSave& c) {
    return out << c.name;
}

// Every failed save of the program is one error box with its code; the file stays as it was, the
// change stays in memory, and the program goes on: the same command then saves.
TEST_P(FailedSaves, AreOneBoxAndTheProgramGoesOn) {
    FailedSave c = GetParam();
    {
        writeLocations(c.sigs);
        write("ACTIVE.SIG", "old active");
        FailingOpen failing(c.tempPart, true, c.err, 1);
        start();

        c.act(c, *this, 0);
        std::optional<std::string> afterFailure;
        std::size_t boxesAfterFailure = 0;
        harness.then([&](tv::HeadlessBackend&) {
            afterFailure = bytes(c.target);
            boxesAfterFailure = harness.boxes.size();
        });
        c.act(c, *this, 1);
        run();

        EXPECT_EQ(afterFailure, c.before);
        std::vector<std::string> errors;
        for (std::size_t i = 0; i < harness.boxes.size(); ++i)
            if (harness.boxes[i].title == "Error") {
                EXPECT_LT(i, boxesAfterFailure) << "a box of the second try";
                errors.push_back(harness.boxes[i].lines().at(1));
            }
        EXPECT_EQ(errors, std::vector<std::string>{"ERROR:" + std::to_string(c.code)})
            << "one box for the one failure";
        EXPECT_EQ(wren_test::escaped(bytes(c.target).value_or("(missing)")),
                  wren_test::escaped(c.after));
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".wren-tmp-"), std::string::npos)
                << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, FailedSaves, ::testing::ValuesIn(kFailedSaves),
                         [](const auto& testCase) { return testNameOf(testCase.param.name); });

using UnreadDatabase = LocationsTest;

TEST_F(UnreadDatabase, IsReportedAndNotReplaced) {
    const std::string content = records({"kept sig"});
    write("LOCKED.DB", content);
    FailingOpen failing("LOCKED.DB", false, EACCES);
    choose(tv::kbF3, "LOCKED.DB");

    run();

    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Error");
    EXPECT_EQ(harness.boxes[0].lines(),
              (std::vector<std::string>{"Corvanel", "ERROR:5", "File access denied"}));
    EXPECT_EQ(bytes("LOCKED.DB"), content);
    EXPECT_EQ(state().SigHead, nullptr);
    EXPECT_EQ(state().SigCount, 0u);
    EXPECT_EQ(bytes(kConfigFileName), configBytes(path("LOCKED.DB"), "", ""));
    EXPECT_EQ(commandStates(), (std::vector<bool>{true, true, true, false, false}));
}

}  // namespace
}  // namespace wren_test
