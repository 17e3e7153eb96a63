// The shipped wrenpick may be linked statically, where no preloaded library reaches: strace
// fails its system calls instead. Only the file layer calls fsync and rename, so the Nth of them
// is the Nth of the save (fsync 1 the temporary file, fsync 2 the directory).

#include <gtest/gtest.h>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_fault;
using wren_test::writeBytes;

struct InjectCase {
    const char* name;
    std::string call;
    int nth;
    std::string error;
    bool replaced;  // the fault comes after the rename
};

void PrintTo(const InjectCase& c, std::ostream* os) {
    *os << c.name;
}

class StaticWrenpickFaults : public ::testing::TestWithParam<InjectCase> {};

TEST_P(StaticWrenpickFaults, StopWithCode101AndKeepTheOldOrTheNewFile) {
    const InjectCase& c = GetParam();
    if (!haveCommand("strace")) GTEST_SKIP() << "strace is not installed";
    wren_test::TempDir temp;
    const fs::path dir = fs::canonical(temp.path());
    const std::string oldActive = "-- \r\nold\r\n\r\n";
    writeBytes((dir / "SIGSDB.CFG").string(), "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
    writeBytes((dir / "SIGS.DB").string(), std::string("Carpe diem\0", 11));
    writeBytes((dir / "EMAIL.INF").string(), "A. Writer\r\n");
    writeBytes((dir / "ACTIVE.SIG").string(), oldActive);
    const std::string log = (dir / "trace.log").string();
    RunOptions options;
    options.cwd = dir.string();
    options.env = {"ASAN_OPTIONS=detect_leaks=0"};
    const RunResult run = runProgram(
        {"strace", "-qq", "-o", log, "-e", "trace=" + c.call, "-e",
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
}

const InjectCase kInjected[] = {
    {"FileFsyncNoSpace", "fsync", 1, "ENOSPC", false},
    {"FileFsyncIoError", "fsync", 1, "EIO", false},
    {"RenameIoError", "rename", 1, "EIO", false},
    {"DirectoryFsyncIoError", "fsync", 2, "EIO", true},
};
INSTANTIATE_TEST_SUITE_P(Shipped, StaticWrenpickFaults, ::testing::ValuesIn(kInjected),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
