/*
 * Runs the built wrenpick as a child process in a temporary folder and compares its exit status,
 * its output and the files it leaves with exact expected contents. The fixture writes the config,
 * database and e-mail info file, runWrenpick starts the program there with a chosen standard input
 * and returns a Result, and the tests then check that Result and, where files matter, the folder.
 * A test that loops over cases uses one folder for all of them, so it has to remove or overwrite
 * what the previous run left.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/console_texts.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using wren_test::kBanner;
using wren_test::kConfigFileName;
using wren_test::kFolderConfig;
using wren_test::kPickedLines;
using wren_test::linesOf;
using wren_test::readBytes;
using wren_test::writeBytes;

// The length 11 covers the ten characters of the sig and the NUL after it; without it the string
// would stop before the NUL.
const std::string kDb = std::string("Carpe diem\0", 11);
const std::string kInfo = "A. Writer\r\nTown\r\n";
const std::string kActive = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\nTown\r\n";

enum class Stdin { DevNull, Closed, Newlines };

struct Result {
    int status = -1;
    V out;
    std::string err;
};

// Runs the built wrenpick in dir; its output goes to files outside dir.
Result runWrenpick(const fs::path& dir, Stdin input, const V& args = {}) {
    // Has to live until both files have been read at the end. Keeping them out of dir lets a test
    // list dir and see only the program's own files.
    wren_test::TempDir outputs;
    const std::string outPath = outputs.file("out"), errPath = outputs.file("err");
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        if (input == Stdin::Closed) {
            close(0);
        } else if (input == Stdin::DevNull) {
            int fd = open("/dev/null", O_RDONLY);
            dup2(fd, 0);
        } else {
            // Four bytes fit into the pipe's buffer, so this write cannot block although nobody
            // reads yet. Closing the writer gives the program end of file after the fourth
            // newline.
            int p[2];
            if (pipe(p) != 0 || write(p[1], "\n\n\n\n", 4) != 4) _exit(121);
            close(p[1]);
            dup2(p[0], 0);
        }
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // A pending alarm survives execv. If SIGALRM, signal 14, ends the program, the status
        // below becomes 1000 + 14 = 1014, which no exit code can equal.
        alarm(20);  // a run that waits for input it will never get must not hang the test
        std::vector<char*> argv = {const_cast<char*>(WRENPICK_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(WRENPICK_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Result r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    r.out = linesOf(readBytes(outPath).value_or(""));
    r.err = readBytes(errPath).value_or("");
    return r;
}

V entries(const fs::path& dir) {
    V names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // The order of directory_iterator is unspecified, so the names are sorted and expected lists
    // must be in byte order: "SIGS.DB" comes before "SIGSDB.CFG" because '.' sorts before 'D'.
    std::sort(names.begin(), names.end());
    return names;
}

class WrenpickProcess : public ::testing::Test {
  protected:
    // An empty optional leaves a file as it is and does not delete it, so a caller that needs it
    // absent must remove it first. An empty string makes an empty file.
    void setUpFiles(const std::optional<std::string>& config, const std::optional<std::string>& db,
                    const std::optional<std::string>& info) {
        if (config) writeBytes(dir.file(kConfigFileName), *config);
        if (db) writeBytes(dir.file("SIGS.DB"), *db);
        if (info) writeBytes(dir.file("EMAIL.INF"), *info);
    }
    wren_test::TempDir dir;
};

TEST_F(WrenpickProcess, ANormalRunWritesTheActiveSigAndTouchesNothingElse) {
    for (Stdin input : {Stdin::DevNull, Stdin::Closed, Stdin::Newlines}) {
        SCOPED_TRACE(static_cast<int>(input));
        // Removed before each pass, so the file found afterwards was created by this run and not
        // by the one before.
        fs::remove(dir.file("ACTIVE.SIG"));
        setUpFiles(kFolderConfig, kDb, kInfo);
        Result r = runWrenpick(dir.path(), input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, kPickedLines);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readBytes(dir.file("ACTIVE.SIG")), kActive);
        EXPECT_EQ(readBytes(dir.file(kConfigFileName)), kFolderConfig);
        EXPECT_EQ(readBytes(dir.file("SIGS.DB")), kDb);
        EXPECT_EQ(entries(dir.path()), (V{"ACTIVE.SIG", "EMAIL.INF", "SIGS.DB", kConfigFileName}));
    }
}

struct EarlyEndCase {
    const char* name;
    // Also the state expected after the run: with no value, the program must not have created a
    // config.
    std::optional<std::string> config;
    std::optional<std::string> db;
    V lines;
    std::string err;  // the line naming the file that would not open (a folder shown as DIR)
};

TEST_F(WrenpickProcess, EarlyEndsWriteNothingAndExitOne) {
    // The failures to open the database are told apart by code: 2 for a missing file, 3 for a
    // missing folder in its path, 5 for a directory in its place.
    const std::vector<EarlyEndCase> cases = {
        {"no SIGSDB.CFG",
         std::nullopt,
         kDb,
         {kBanner,
          "Error opening config file - the file locations must be entered unsing Wrenlist.",
          "Press return to exit"},
         "wrenpick: cannot open the configuration file \"DIR/SIGSDB.CFG\": File could not be "
         "found\n"},
        {"database missing",
         kFolderConfig,
         std::nullopt,
         {kBanner, "Reading sigs...", "ERROR:2 - File could not be found", "press return"},
         "wrenpick: cannot open the sig database \"SIGS.DB\": File could not be found\n"},
        {"database directory missing",
         "gone/SIGS.DB\r\nACTIVE.SIG\r\n",
         std::nullopt,
         {kBanner, "Reading sigs...", "ERROR:3 - Path not be found", "press return"},
         "wrenpick: cannot open the sig database \"gone/SIGS.DB\": Path not be found\n"},
        {"database is a directory",
         "sub\r\nACTIVE.SIG\r\n",
         std::nullopt,
         {kBanner, "Reading sigs...", "ERROR:5 - File access denied", "press return"},
         "wrenpick: cannot open the sig database \"sub\": File access denied\n"},
        {"empty database",
         kFolderConfig,
         "",
         {kBanner, "Reading sigs...", "Wrenpick:- the sig database holds no sigs, no sig written.",
          "Press return"},
         ""},
    };
    fs::create_directory(dir.path() / "sub");
    for (const auto& c : cases) {
        for (Stdin input : {Stdin::DevNull, Stdin::Closed}) {
            SCOPED_TRACE(std::string(c.name) + (input == Stdin::Closed ? ", stdin closed" : ""));
            // Without this, "database missing" would still find the SIGS.DB that the first case
            // wrote, since setUpFiles skips files without a value.
            for (const char* name : {kConfigFileName, "SIGS.DB", "EMAIL.INF"})
                fs::remove(dir.file(name));
            setUpFiles(c.config, c.db, kInfo);
            writeBytes(dir.file("ACTIVE.SIG"), "old");
            Result r = runWrenpick(dir.path(), input);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, c.lines);
            std::string err = r.err;
            // One replacement is enough, because an expected text names the folder at most once.
            if (auto at = err.find(dir.path().string()); at != std::string::npos)
                err.replace(at, dir.path().string().size(), "DIR");
            EXPECT_EQ(err, c.err);
            EXPECT_EQ(readBytes(dir.file("ACTIVE.SIG")), "old");
            EXPECT_EQ(readBytes(dir.file(kConfigFileName)), c.config);
        }
    }
}

TEST_F(WrenpickProcess, AWaitWithStdinClosedKeepsConsoleTextOutOfTheFiles) {
    setUpFiles(kFolderConfig, kDb, std::nullopt);  // no e-mail info file: a wait while the sig is written
    Result r = runWrenpick(dir.path(), Stdin::Closed);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, (V{kBanner, "Reading sigs...", "Writing random chosen sig...",
                        "Wrenpick:- error opening e-mail info file, no e-mail info added.",
                        "Sig will be usable, but have no extra information specified by you.",
                        "Press return", "Finished writing sig file."}));
    EXPECT_EQ(r.err,
              "wrenpick: cannot open the e-mail info file \"EMAIL.INF\": the sig is written "
              "without it\n");
    EXPECT_EQ(readBytes(dir.file("ACTIVE.SIG")), "-- \r\nCarpe diem\r\n\r\n");
}

TEST_F(WrenpickProcess, ARunTimeStopExitsWithItsCodeAndOneLineOnStderr) {
    struct Case {
        std::string activePath;
        int code;
        std::string err;
    };
    // Two ways to fail while the sig is written: a missing folder stops the creation of the file,
    // while /dev/full opens normally and then refuses the data as a full disk would. The code must
    // appear both as exit status and in the message.
    const std::vector<Case> cases = {
        {"no-dir/ACTIVE.SIG", 3,
         "wrenpick: run-time stop 3 (Path not be found): creating the active sig file "
         "\"no-dir/ACTIVE.SIG\"\n"},
        {"/dev/full", 101,
         "wrenpick: run-time stop 101 (Disk write error): writing the active sig file "
         "\"/dev/full\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activePath);
        setUpFiles("SIGS.DB\r\n" + c.activePath + "\r\nEMAIL.INF\r\n", kDb, kInfo);
        Result r = runWrenpick(dir.path(), Stdin::DevNull);
        EXPECT_EQ(r.status, c.code);
        EXPECT_EQ(r.out, (V{kBanner, "Reading sigs...", "Writing random chosen sig..."}));
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(WrenpickProcess, AnActiveSigSymlinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory(dir.path() / "mail");
    writeBytes(dir.file("mail/signature"), "an older, longer signature file\r\n");
    // The target is relative to the folder that holds the link. setUpFiles does not write
    // ACTIVE.SIG, so the link is still in place when the run starts.
    fs::create_symlink("mail/signature", dir.path() / "ACTIVE.SIG");
    setUpFiles(kFolderConfig, kDb, kInfo);
    Result r = runWrenpick(dir.path(), Stdin::DevNull);
    EXPECT_EQ(r.status, 0);
    // Renaming a new file over ACTIVE.SIG itself would leave a regular file here and the old text
    // in mail/signature.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "ACTIVE.SIG"));
    EXPECT_EQ(readBytes(dir.file("mail/signature")), kActive);
    EXPECT_EQ(entries(dir.path() / "mail"), V{"signature"});
}

TEST_F(WrenpickProcess, ThePermissionsOfTheActiveSigFileAreKept) {
    setUpFiles(kFolderConfig, kDb, kInfo);
    writeBytes(dir.file("ACTIVE.SIG"), "old");
    // Owner-only access differs from what a newly created file gets under the common umask 022,
    // usually 0644, so permissions lost in a replacement would show.
    fs::permissions(dir.file("ACTIVE.SIG"), fs::perms::owner_read | fs::perms::owner_write);
    Result r = runWrenpick(dir.path(), Stdin::DevNull);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(fs::status(dir.file("ACTIVE.SIG")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
