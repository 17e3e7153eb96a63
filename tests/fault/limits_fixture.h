#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace wren_test {

// What one run under a real limit must end with.
struct LimitCase {
    const char* name;
    std::function<void(class LimitsTest&)> setup;  // files, mounts, permissions
    std::vector<std::string> argv;                 // run in the work directory
    int status;
    std::string outHas;  // a line the run must print (stdout), or empty
    std::string errHas;  // part of what it prints on stderr, or empty
};

inline void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

// A work directory that another user can enter, mounts that go away with the test, and files that
// must come through a run unchanged.
class LimitsTest : public ::testing::TestWithParam<LimitCase> {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root: mounts file systems and switches users";
        base_ = fs::canonical(temp_.path());
        fs::permissions(base_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        work_ = base_ / "work";
        fs::create_directory(work_);
    }
    void TearDown() override {
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            umount2(it->c_str(), MNT_DETACH);
    }

  public:
    fs::path work() const { return work_; }

    // A file in the work directory (a relative name) with these bytes, to be kept unchanged.
    void keep(const std::string& name, const std::string& bytes) {
        write(name, bytes);
        kept_[name] = bytes;
    }
    void write(const std::string& name, const std::string& bytes) {
        wren_test::writeBytes((work_ / name).string(), bytes);
    }
    void mode(const std::string& name, mode_t mode) {
        ASSERT_EQ(::chmod((work_ / name).c_str(), mode), 0) << name;
    }
    void workMode(mode_t mode) { ASSERT_EQ(::chmod(work_.c_str(), mode), 0); }
    // A file the run must leave with exactly these bytes.
    void expectAfter(const std::string& name, const std::string& bytes) { after_[name] = bytes; }
    // A text the run must not print (stdout): a report of a failure that did not happen.
    void expectNoOutput(const std::string& text) { notPrinted_.push_back(text); }
    // A file or link in the work directory given to another owner.
    void owner(const std::string& name, uid_t uid, gid_t gid) {
        ASSERT_EQ(::lchown((work_ / name).c_str(), uid, gid), 0) << name;
    }
    // A file the run must leave with this owner, group and mode.
    void expectOwner(const std::string& name, uid_t uid, gid_t gid, mode_t mode) {
        owners_[name] = {uid, gid, mode};
    }
    // A tmpfs on a new directory of the work directory; skips the test where mounting is refused.
    void mountTmpfs(const std::string& name, const std::string& options) {
        const fs::path dir = work_ / name;
        fs::create_directory(dir);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounts_.push_back(dir.string());
        mode(name, 0777);
    }
    void remountReadOnly(const std::string& name) {
        const fs::path dir = work_ / name;
        ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }
    // Fills a file system, leaving it with no free block.
    void fill(const std::string& name) {
        const std::string path = (work_ / name).string();
        std::string block(4096, 'f');
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
               std::fflush(f) == 0) {
        }
        std::fclose(f);
    }

    // The program runs as this user ("" for root), in this directory of the work directory.
    std::string user;
    std::string runIn;
    // The program runs with this file-size limit, in bytes (0: none).
    long fileSizeLimit = 0;

  protected:
    RunResult runCase(const LimitCase& c) {
        RunOptions options;
        options.cwd = (work_ / runIn).string();
        options.timeout = std::chrono::seconds(30);
        if (!user.empty())
            options.prefix = {"setpriv", "--reuid=" + user, "--regid=nogroup", "--clear-groups"};
        if (fileSizeLimit > 0) {
            // As a user sets it, in 512-byte blocks of the shell.
            std::vector<std::string> shell = {
                "sh", "-c", "ulimit -f " + std::to_string(fileSizeLimit / 512) + "; exec \"$@\"",
                "sh"};
            options.prefix.insert(options.prefix.end(), shell.begin(), shell.end());
        }
        return runProgram(c.argv, options);
    }

    void expectCase(const LimitCase& c) {
        c.setup(*this);
        if (IsSkipped() || HasFatalFailure()) return;
        if (!user.empty() && !haveCommand("setpriv")) GTEST_SKIP() << "setpriv is not installed";
        const RunResult run = runCase(c);
        ASSERT_TRUE(run.exited()) << run.describe();
        EXPECT_EQ(run.status, c.status) << run.describe();
        if (!c.outHas.empty()) {
            EXPECT_NE(run.out.find(c.outHas), std::string::npos) << run.describe();
        }
        if (!c.errHas.empty()) {
            EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.describe();
        }
        for (const std::string& text : notPrinted_) {
            EXPECT_EQ(run.out.find(text), std::string::npos) << run.describe();
        }
        for (const auto& [name, bytes] : kept_) {
            EXPECT_EQ(wren_test::readBytes((work_ / name).string()), bytes) << name << " changed";
        }
        for (const auto& [name, bytes] : after_) {
            EXPECT_EQ(
                wren_test::escaped(wren_test::readBytes((work_ / name).string()).value_or("")),
                wren_test::escaped(bytes))
                << name;
        }
        for (const auto& [name, expected] : owners_) {
            struct stat st {};
            ASSERT_EQ(::stat((work_ / name).c_str(), &st), 0) << name;
            EXPECT_EQ(st.st_uid, expected.uid) << name;
            EXPECT_EQ(st.st_gid, expected.gid) << name;
            EXPECT_EQ(st.st_mode & 07777, expected.mode) << name;
        }
        for (const auto& e : fs::recursive_directory_iterator(base_)) {
            EXPECT_EQ(e.path().filename().string().find(".wren-tmp-"), std::string::npos)
                << "left behind: " << e.path();
        }
    }

  private:
    wren_test::TempDir temp_;
    fs::path base_, work_;
    std::vector<std::string> mounts_;
    std::map<std::string, std::string> kept_, after_;
    std::vector<std::string> notPrinted_;
    struct Ownership {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    std::map<std::string, Ownership> owners_;
};

}  // namespace wren_test
