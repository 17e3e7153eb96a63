/*
 * Makes selected file opens fail and checks how the program takes it: a failed creation ends the
 * run with a RunTimeStop, while a database that cannot be read is reported in a box and the run
 * goes on. FailingOpen replaces the file layer's open for the length of a test. Steps are queued
 * before app->Run(), which is called directly where the stop has to be caught.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "locations_fixture.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/sys_calls.h"

namespace wrenlist_test {
namespace {

using namespace wrenlist;

// Fails the file layer's open of any path that contains `part`, either for creating (O_CREAT)
// or for reading, with the errno given; restored at the end of the scope.
class FailingOpen {
  public:
    // The rule is shared by all instances, and a second one would overwrite it, so keep one alive
    // at a time.
    FailingOpen(std::string part, bool creating, int err) {
        files::resetSysCalls();
        rule() = Rule{std::move(part), creating, err};
        files::sysCalls().open = [](const char* path, int flags, mode_t mode) -> int {
            const Rule& r = rule();
            // The kind of open must match too: with creating set, a plain read of the same path
            // goes through to the real open.
            const bool creates = (flags & O_CREAT) != 0;
            if (creates == r.creating && std::string(path).find(r.part) != std::string::npos) {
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
    };
    // Static, because the replacement lambda captures nothing and has to reach the rule from
    // outside any object.
    static Rule& rule() {
        static Rule r;
        return r;
    }
};

using Stops = LocationsTest;

TEST_F(Stops, ADatabaseThatCannotBeCreatedStopsTheRunWithTheConfigurationSaved) {
    // Matches the temporary file for NEW.DB but not the one for the configuration, whose save
    // therefore succeeds.
    FailingOpen failing(".NEW.DB.wren-tmp-", true, ENOSPC);
    choose(tv::kbF3, "NEW.DB");
    start();

    try {
        app->Run();
        FAIL() << "no run-time stop";
    } catch (const files::RunTimeStop& stop) {
        EXPECT_EQ(stop.code(), 101);
        EXPECT_NE(stop.whatFailed().find("NEW.DB"), std::string::npos) << stop.whatFailed();
    }
    // The configuration already names the database that could not be created, so it must be saved
    // before the creation is tried.
    EXPECT_EQ(bytes("SIGSDB.CFG"), configBytes(path("NEW.DB"), "", ""));
    EXPECT_FALSE(bytes("NEW.DB").has_value());
}

TEST_F(Stops, AConfigurationThatCannotBeSavedStopsTheRunAndStaysAsItWas) {
    const std::string config = configBytes("SIGS.DB", "", "");
    write("SIGSDB.CFG", config);
    write("SIGS.DB", records({"a sig"}));
    FailingOpen failing(".SIGSDB.CFG.wren-tmp-", true, EACCES);
    choose(tv::kbF4, "ACTIVE.SIG");
    start();

    try {
        app->Run();
        FAIL() << "no run-time stop";
    } catch (const files::RunTimeStop& stop) {
        EXPECT_EQ(stop.code(), 5);
    }
    // The failure hits the temporary file, so the old configuration must remain byte for byte.
    EXPECT_EQ(bytes("SIGSDB.CFG"), config);
}

TEST_F(Stops, ADatabaseThatCannotBeOpenedIsReportedAndNotReplaced) {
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
    EXPECT_EQ(sigdata::SigHead, nullptr);
    EXPECT_EQ(sigdata::SigCount, 0u);
    // The chosen location is saved even though its database could not be read.
    EXPECT_EQ(bytes("SIGSDB.CFG"), configBytes(path("LOCKED.DB"), "", ""));
    EXPECT_EQ(commandStates(), (std::vector<bool>{true, true, true, false, false}));
}

}  // namespace
}  // namespace wrenlist_test
