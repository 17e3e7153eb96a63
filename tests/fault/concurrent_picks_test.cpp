// Many wrenpicks started at the same moment in one folder, each writing the same active sig file:
// every run succeeds, the file is always one whole written sig, and no temporary file is left.
// 200 at once, round after round (5 rounds; WREN_LONG_TESTS=1: 20).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "fault_support.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

// Forks a batch of children that each exec the picker in one shared folder, then reaps all of them
// before looking at the folder, so the checks on the active file and on leftovers see a state no
// child is still changing. Child i sends its stderr to err<i> in a separate logs folder, and the
// parent reads that file back only when the child failed. Each round reuses those names, which
// works because a batch is fully waited for before the next one starts.
constexpr int kAtOnce = 200;

// Starts wrenpick in dir with stdin /dev/null and stdout/stderr in files of `logs`.
pid_t startPick(const fs::path& dir, const fs::path& logs, int index) {
    // Built before the fork, so the child need not allocate memory between fork and exec.
    const std::string err = (logs / ("err" + std::to_string(index))).string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || errFd < 0) _exit(121);
        dup2(in, 0);
        dup2(out, 1);
        dup2(errFd, 2);
        // A pending alarm survives execl, so a hung pick is ended by SIGALRM after 60 seconds and
        // the parent's waitpid can return.
        alarm(60);
        execl(kWrenpick.c_str(), kWrenpick.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

TEST(ConcurrentPicks, AllSucceedAndTheFileIsAlwaysOneWholeSig) {
    wren_test::TempDir work, logs;
    const fs::path dir = fs::canonical(work.path());
    std::string db;
    std::vector<std::string> written;
    for (int i = 0; i < 50; ++i) {
        const std::string sig = "Sig number " + std::to_string(i);
        db += sig + '\0';
        // The exact bytes expected when this sig is picked: the "-- " line, the sig, an empty
        // line, then the info line.
        written.push_back("-- \r\n" + sig + "\r\n\r\nA. Writer\r\n");
    }
    wren_test::writeSigFolder(dir, db);
    writeBytes((dir / "ACTIVE.SIG").string(), written[0]);

    const int rounds = longTests() ? 20 : 5;
    int runs = 0, failed = 0;
    std::map<std::string, int> failures;  // stderr line -> count
    for (int round = 0; round < rounds; ++round) {
        std::vector<pid_t> pids;
        for (int i = 0; i < kAtOnce; ++i) pids.push_back(startPick(dir, logs.path(), i));
        for (int i = 0; i < kAtOnce; ++i) {
            int status = 0;
            ASSERT_EQ(waitpid(pids[static_cast<std::size_t>(i)], &status, 0),
                      pids[static_cast<std::size_t>(i)]);
            ++runs;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
            ++failed;
            std::string err = readBytes((logs.path() / ("err" + std::to_string(i))).string())
                                  .value_or("(no stderr)");
            // A child ended by a signal is grouped by signal number instead of by what it printed.
            if (!WIFEXITED(status)) err = "signal " + std::to_string(WTERMSIG(status));
            ++failures[err];
        }
        const std::string active = readBytes((dir / "ACTIVE.SIG").string()).value_or("");
        // A missing file reads as an empty string, which matches no entry and so fails here too.
        EXPECT_NE(std::find(written.begin(), written.end(), active), written.end())
            << "not one whole sig: " << wren_test::escaped(active);
        EXPECT_TRUE(debris(dir).empty()) << "left behind: " << debris(dir).front();
    }
    std::cout << "concurrent wrenpicks: " << runs << " runs, " << kAtOnce << " at once, " << failed
              << " failed\n";
    for (const auto& [err, count] : failures) std::cout << "  " << count << " x " << err;
    EXPECT_EQ(failed, 0);
}

}  // namespace
