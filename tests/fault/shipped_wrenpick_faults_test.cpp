// The shipped wrenpick may be linked statically, where no preloaded library reaches: strace
// fails its system calls instead. Only the file layer calls fsync and rename, so the Nth of them
// is the Nth of the save (fsync 1 the temporary file, fsync 2 the directory).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

struct InjectCase {
    const char* name;
    std::string call;
    int nth;
    std::string error;
    bool replaced;             // the fault comes after the rename
    mode_t activeMode = 0644;  // under umask 022, other bits need a chmod of the temporary file
};

void PrintTo(const InjectCase& c, std::ostream* os) {
    *os << c.name;
}

// wrenpick's files in dir, the active sig file holding `active`.
void pickFiles(const fs::path& dir, const std::string& active) {
    wren_test::writeSigFolder(dir, std::string("Carpe diem\0", 11));
    writeBytes((dir / "ACTIVE.SIG").string(), active);
}

class StaticWrenpickFaults : public ::testing::TestWithParam<InjectCase> {};

TEST_P(StaticWrenpickFaults, StopWithCode101AndKeepTheOldOrTheNewFile) {
    const InjectCase& c = GetParam();
    if (!haveCommand("strace")) GTEST_SKIP() << "strace is not installed";
    wren_test::TempDir temp;
    const fs::path dir = fs::canonical(temp.path());
    const std::string oldActive = "-- \r\nold\r\n\r\n";
    pickFiles(dir, oldActive);
    ASSERT_EQ(chmod((dir / "ACTIVE.SIG").c_str(), c.activeMode), 0);
    const std::string log = (dir / "trace.log").string();
    RunOptions options;
    options.cwd = dir.string();
    options.env = {"ASAN_OPTIONS=detect_leaks=0"};
    const RunResult run = runProgram(
        {"sh", "-c", "umask 022; exec \"$@\"", "sh", "strace", "-qq", "-o", log, "-e",
         "trace=" + c.call, "-e",
         "inject=" + c.call + ":error=" + c.error + ":when=" + std::to_string(c.nth), kWrenpick},
        options);
    ASSERT_NE(wren_test::readBytes(log).value_or("").find("INJECTED"), std::string::npos)
        << "the fault was not hit";
    ASSERT_TRUE(run.exited()) << run.describe();
    EXPECT_EQ(run.status, 101) << run.describe();
    EXPECT_NE(run.err.find("run-time stop 101"), std::string::npos) << run.describe();
    EXPECT_EQ(wren_test::readBytes((dir / "ACTIVE.SIG").string()),
              c.replaced ? "-- \r\nCarpe diem\r\n\r\nA. Writer\r\n" : oldActive);
    EXPECT_TRUE(debris(dir).empty());
    struct stat st {};
    ASSERT_EQ(stat((dir / "ACTIVE.SIG").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.activeMode);
}

const InjectCase kInjected[] = {
    {"FileFsyncNoSpace", "fsync", 1, "ENOSPC", false},
    {"FileFsyncIoError", "fsync", 1, "EIO", false},
    {"RenameIoError", "rename", 1, "EIO", false},
    {"DirectoryFsyncIoError", "fsync", 2, "EIO", true},
    // A failed chmod would leave the file with the bits the umask gave it.
    {"ChmodIoError", "fchmod", 1, "EIO", false, 0664},
};
INSTANTIATE_TEST_SUITE_P(Shipped, StaticWrenpickFaults, ::testing::ValuesIn(kInjected),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Another user watching the folder must never find the temporary file of a private target open to
// them: it is created with the target's bits, not narrowed afterwards.
TEST(StaticWrenpick, TheTemporaryFileIsBornWithThePrivateTargetsMode) {
    if (!haveCommand("strace")) GTEST_SKIP() << "strace is not installed";
    wren_test::TempDir temp;
    const fs::path dir = fs::canonical(temp.path());
    pickFiles(dir, "-- \r\nold\r\n\r\n");
    ASSERT_EQ(chmod((dir / "ACTIVE.SIG").c_str(), 0600), 0);
    const std::string log = (dir / "trace.log").string();
    RunOptions options;
    options.cwd = dir.string();
    options.env = {"ASAN_OPTIONS=detect_leaks=0"};
    const RunResult run = runProgram({"sh", "-c", "umask 022; exec \"$@\"", "sh", "strace", "-qq",
                                      "-o", log, "-e", "trace=open,openat,creat", kWrenpick},
                                     options);
    ASSERT_TRUE(run.exited() && run.status == 0) << run.describe();
    const std::string trace = wren_test::readBytes(log).value_or("");
    std::string created;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.find(".wren-tmp-") != std::string::npos &&
            line.find("O_CREAT") != std::string::npos)
            created = line;
    ASSERT_FALSE(created.empty()) << trace;
    EXPECT_NE(created.find(", 0600)"), std::string::npos) << created;
}

}  // namespace
