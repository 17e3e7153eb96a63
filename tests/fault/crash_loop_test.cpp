// SIGKILL at random moments while the manager's writer saves a database of 100,000 sigs in a loop:
// after every kill the database is the complete old or the complete new file, and the temporary
// files of killed saves are gone after the next save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;
using Clock = std::chrono::steady_clock;

constexpr int kSigs = 100000;

// Sigs of the shapes a real database holds: one-liners, several lines with CR LF, empty ones, and
// a few of 1201 characters, which are stored without a terminator.
std::string generatedDatabase(int count) {
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int> length(0, 180);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string db;
    for (int i = 0; i < count; ++i) {
        const bool full = i % 997 == 500;
        const std::size_t n = full ? 1201 : static_cast<std::size_t>(length(rng));
        std::string text = "#" + std::to_string(i);
        while (text.size() < n) {
            text += static_cast<char>(letter(rng));
            if (text.size() % 61 == 0 && text.size() + 2 <= n) text += "\r\n";
        }
        text.resize(n > 0 ? n : 0);
        db += text;
        if (!full) db += '\0';
    }
    return db;
}

void ageFiles(const fs::path& dir, const std::vector<std::string>& names) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const std::string& name : names) {
        std::error_code ignored;
        fs::last_write_time(dir / name, old, ignored);
    }
}

TEST(CrashLoop, EveryKillLeavesTheOldOrTheNewDatabaseAndTheDebrisIsCleared) {
    // The sanitizer build runs fewer rounds: it checks the save loop's memory, not its atomicity.
    const int kills = longTests() ? 1000 : kSanitizedBuild ? 50 : 200;
    wren_test::TempDir temp;
    const fs::path dir = fs::canonical(temp.path());
    const std::string dbPath = (dir / "SIGS.DB").string();
    const std::string generated = generatedDatabase(kSigs);
    writeBytes(dbPath, generated);

    RunOptions options;
    options.cwd = dir.string();
    options.timeout = std::chrono::seconds(60);

    // One unchanged save: the database must come back byte for byte, and it times a save.
    const auto t0 = Clock::now();
    RunResult first = runProgram({kSaveDriver, "save", "SIGS.DB"}, options);
    const auto saveTime = Clock::now() - t0;
    ASSERT_TRUE(first.exited() && first.status == 0) << first.describe();
    ASSERT_TRUE(fileBytes(dbPath) == generated) << "an unchanged save changed the database";

    std::mt19937_64 rng(std::random_device{}());
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 2);
    std::uniform_int_distribution<long> delay(0, window.count());
    int torn = 0, midSave = 0, oldSeen = 0, newSeen = 0;
    // Each round loads what the last one left and saves it with and without one more sig.
    std::string oldDb = generated;
    for (int i = 0; i < kills; ++i) {
        const std::string newDb = oldDb + kAddedRecord;
        {
            RunningProgram driver({kSaveDriver, "crash-loop", "SIGS.DB"}, options);
            std::string line;
            ASSERT_TRUE(driver.readLine(line, std::chrono::seconds(60)) && line == "ready");
            std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
            driver.kill(SIGKILL);
            const int status = driver.wait();
            ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself";
        }
        const auto content = fileBytes(dbPath);
        if (content == oldDb) {
            ++oldSeen;
        } else if (content == newDb) {
            ++newSeen;
            oldDb = newDb;
        } else {
            ++torn;
            if (content) oldDb = *content;
        }
        // A temporary file left means the kill came in the middle of a save. Made old enough, it
        // is removed by the next save, which the next round begins with.
        const auto left = debris(dir);
        if (!left.empty()) ++midSave;
        ageFiles(dir, left);
    }

    RunResult last = runProgram({kSaveDriver, "save", "SIGS.DB"}, options);
    ASSERT_TRUE(last.exited() && last.status == 0) << last.describe();
    EXPECT_TRUE(debris(dir).empty()) << "the next save left a killed save's temporary file";
    EXPECT_TRUE(fileBytes(dbPath) == oldDb) << "an unchanged save changed the database";

    recordFigure("crash-loop kills=" + std::to_string(kills) +
                 " mid-save=" + std::to_string(midSave) + " old=" + std::to_string(oldSeen) +
                 " new=" + std::to_string(newSeen) + " torn=" + std::to_string(torn) +
                 " sigs=" + std::to_string(kSigs) + " bytes=" + std::to_string(generated.size()));
    EXPECT_EQ(torn, 0);
    // The kills must really hit saves in progress, or the loop proves nothing.
    EXPECT_GT(midSave, kills / 10);
}

}  // namespace
