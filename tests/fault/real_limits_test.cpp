// Real limits instead of injected faults: a full tmpfs, one without a free inode, a file-size
// limit, a read-only mount, and files and directories that another user may not read or write.
// Each run reports with the right code, keeps the old file and leaves no temporary file.

#include "limits_fixture.h"
#include "support/sig_folder.h"

namespace {

using namespace wren_test;

// Runs wrenpick and a save driver against limits that the kernel itself enforces, then checks what
// they report and what is left on disk. Each table entry holds a setup function, the command, the
// expected exit status and two expected texts; the one parameterized test passes an entry to
// expectCase. The setup lays out files through the fixture and states what must be there
// afterwards. Order matters within it: a mount comes before the files put on it, and the read-only
// remount after them.
const std::string kOldConfig = "OLD.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n";
// What wrenpick must write for the files pickFiles lays out: the marker line, the sig, an empty
// line and the e-mail info. SIGS.DB holds a single sig there, so the result does not depend on
// which sig is picked.
const std::string kNewActive = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\n";

// Builds 1000 lines of 150 letters plus CRLF, 152,000 bytes. The info ends up in the active sig
// file, so that file alone outgrows the 65,536 bytes allowed by the cases that use this.
std::string bigEmailInfo() {
    std::string info;
    for (int i = 0; i < 1000; ++i) info += std::string(150, 'a' + i % 26) + "\r\n";
    return info;
}

// Adds whole NUL-terminated records until the size is reached, so the result may be a little
// larger than asked: database(1000) gives ten records of 86 bytes and two of 87, 1034 bytes in
// all.
std::string database(std::size_t bytes) {
    std::string db;
    for (int i = 0; db.size() < bytes; ++i)
        db += "Sig " + std::to_string(i) + std::string(80, '.') + '\0';
    return db;
}

// wrenpick's files in the work directory, with the active sig file where activeSig says.
void pickFiles(LimitsTest& t, const std::string& activeSig,
               const std::string& info = "A. Writer\r\n") {
    // The config is three CRLF lines told apart by position: database, active sig file, e-mail
    // info. The active sig file is only named here, not created; a case that needs an old one
    // writes it itself.
    t.write(kConfigFileName, "SIGS.DB\r\n" + activeSig + "\r\nEMAIL.INF\r\n");
    // The explicit length, 10 letters and the NUL, keeps the terminator of the record; built from
    // the bare literal, the string would end before it.
    t.write("SIGS.DB", std::string("Carpe diem\0", 11));
    t.write("EMAIL.INF", info);
}

const std::vector<std::string> kPick = {kWrenpick};
// The driver is expected to end with status 0 even when the save fails, so the failing cases that
// use it rest on the ERROR text.
const std::vector<std::string> kAdd = {kSaveDriver, "add", "SIGS.DB"};

class RealLimits : public LimitsTest {};

// Runs once for each entry of the five tables below, which all instantiate this one suite.
TEST_P(RealLimits, ReportWithTheRightCodeAndKeepTheOldFile) {
    expectCase(GetParam());
}

const LimitCase kFullDisk[] = {
    {"ActiveSigOnAFullDisk",
     [](LimitsTest& t) {
         t.mountTmpfs("full", "size=64k");
         pickFiles(t, "full/ACTIVE.SIG", bigEmailInfo());
         t.keep("full/ACTIVE.SIG", kOldActive);
     },
     kPick, 101, "", "run-time stop 101"},
    {"DatabaseOnAFullDisk",
     [](LimitsTest& t) {
         t.mountTmpfs("full", "size=64k");
         // The old database, 40,018 bytes, fits into the 65,536 bytes of the mount, but a full
         // second copy beside it does not. The save therefore runs out of space while the old file
         // must stay whole.
         t.keep("full/SIGS.DB", database(40000));
     },
     {kSaveDriver, "add", "full/SIGS.DB"},
     0,
     "ERROR:101",
     ""},
    {"ConfigOnAFullDisk",
     [](LimitsTest& t) {
         t.mountTmpfs("full", "size=64k");
         t.keep(std::string("full/") + kConfigFileName, kOldConfig);
         // The config is too small to fill the mount by itself, so a filler takes the remaining
         // space. It has to come after the config, which would otherwise find no room.
         t.fill("full/filler");
         // The config command takes no path, so the run has to start in the folder that holds the
         // config.
         t.runIn = "full";
     },
     {kSaveDriver, "config"},
     0,
     "ERROR:101",
     ""},
    {"DatabaseWithNoInodeLeft",
     [](LimitsTest& t) {
         // The root directory of the tmpfs takes one inode and SIGS.DB the other. Nearly the whole
         // megabyte is free, yet no further file can be created, and this must be reported as 101
         // like a full disk.
         t.mountTmpfs("full", "size=1m,nr_inodes=2");
         t.keep("full/SIGS.DB", database(1000));
     },
     {kSaveDriver, "add", "full/SIGS.DB"},
     0,
     "ERROR:101",
     ""},
};
// The entry's name becomes the last part of the test name, as in
// FullDisk/RealLimits.ReportWithTheRightCodeAndKeepTheOldFile/ActiveSigOnAFullDisk. GoogleTest
// accepts only letters, digits and underscores there, and no duplicates within a table.
INSTANTIATE_TEST_SUITE_P(FullDisk, RealLimits, ::testing::ValuesIn(kFullDisk),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

const LimitCase kFileSizeLimit[] = {
    {"DatabaseOverTheLimit",
     [](LimitsTest& t) {
         t.fileSizeLimit = 64 * 1024;
         // The old database is already about three times the limit, so a complete new copy cannot
         // be written.
         t.keep("SIGS.DB", database(200000));
     },
     kAdd, 0, "ERROR:101", ""},
    {"ActiveSigOverTheLimit",
     [](LimitsTest& t) {
         t.fileSizeLimit = 64 * 1024;
         pickFiles(t, "ACTIVE.SIG", bigEmailInfo());
         t.keep("ACTIVE.SIG", kOldActive);
     },
     kPick, 101, "", "run-time stop 101"},
};
INSTANTIATE_TEST_SUITE_P(FileSizeLimit, RealLimits, ::testing::ValuesIn(kFileSizeLimit),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

const LimitCase kReadOnlyMount[] = {
    {"ActiveSig",
     [](LimitsTest& t) {
         t.mountTmpfs("ro", "size=1m");
         pickFiles(t, "ro/ACTIVE.SIG");
         t.keep("ro/ACTIVE.SIG", kOldActive);
         // Must stay the last step that touches the mount, since the files above could not be
         // written after it.
         t.remountReadOnly("ro");
     },
     kPick, 5, "", "creating the active sig file"},
    {"Database",
     [](LimitsTest& t) {
         t.mountTmpfs("ro", "size=1m");
         t.keep("ro/SIGS.DB", database(1000));
         t.remountReadOnly("ro");
     },
     {kSaveDriver, "add", "ro/SIGS.DB"},
     0,
     "ERROR:5",
     ""},
    {"Config",
     [](LimitsTest& t) {
         t.mountTmpfs("ro", "size=1m");
         t.keep(std::string("ro/") + kConfigFileName, kOldConfig);
         t.remountReadOnly("ro");
         t.runIn = "ro";
     },
     {kSaveDriver, "config"},
     0,
     "ERROR:5",
     ""},
    {"ReadingFromItWorks",
     [](LimitsTest& t) {
         t.mountTmpfs("ro", "size=1m");
         // The active sig path leads out of the mount into the writable work directory, so only
         // the reads touch the read-only files.
         t.keep(std::string("ro/") + kConfigFileName, "SIGS.DB\r\n../ACTIVE.SIG\r\nEMAIL.INF\r\n");
         t.keep("ro/SIGS.DB", std::string("Carpe diem\0", 11));
         t.keep("ro/EMAIL.INF", "A. Writer\r\n");
         t.remountReadOnly("ro");
         t.runIn = "ro";
         t.expectAfter("ACTIVE.SIG", "-- \r\nCarpe diem\r\n\r\nA. Writer\r\n");
     },
     kPick, 0, "Finished writing sig file.", ""},
};
INSTANTIATE_TEST_SUITE_P(ReadOnlyMount, RealLimits, ::testing::ValuesIn(kReadOnlyMount),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// As nobody, in a work directory that nobody may write unless a case opens it up.
const LimitCase kPermissions[] = {
    {"ReadOnlyActiveSigIsRefused",
     [](LimitsTest& t) {
         t.user = "nobody";
         // With the folder open to everyone, a rename over the file would succeed whatever the
         // file's own mode is. The refusal must therefore come from the 0444 of the file.
         t.workMode(0777);
         pickFiles(t, "ACTIVE.SIG");
         t.keep("ACTIVE.SIG", kOldActive);
         t.mode("ACTIVE.SIG", 0444);
     },
     kPick, 5, "", "creating the active sig file"},
    // A file nobody may write in a directory nobody may not: written in place.
    {"ActiveSigInADirectoryNobodyMayWrite",
     [](LimitsTest& t) {
         t.user = "nobody";
         pickFiles(t, "ACTIVE.SIG");
         // The 200 extra dots make the old file longer than the new one, so writing in place
         // without cutting the file off would leave a tail and fail the comparison.
         t.write("ACTIVE.SIG", kOldActive + std::string(200, '.'));
         t.mode("ACTIVE.SIG", 0666);
         t.expectAfter("ACTIVE.SIG", kNewActive);
         // Owner root shows that the file was written in place; a replacement created by nobody
         // would belong to nobody.
         t.expectOwner("ACTIVE.SIG", 0, 0, 0666);
     },
     kPick, 0, "Finished writing sig file.", ""},
    {"DatabaseInADirectoryNobodyMayWrite",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.write("SIGS.DB", database(1000));
         t.mode("SIGS.DB", 0666);
         t.expectAfter("SIGS.DB", database(1000) + kAddedRecord);
     },
     kAdd, 0, "", ""},
    // A folder nobody may write and enter but not list (0333 here; 0311 for its owner): the file
    // is replaced, and the folder, which cannot be opened to be synced, does not make the
    // finished save a failure.
    {"ActiveSigInAFolderNobodyMayNotList",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.workMode(0333);
         pickFiles(t, "ACTIVE.SIG");
         t.write("ACTIVE.SIG", kOldActive);
         t.mode("ACTIVE.SIG", 0666);
         t.expectAfter("ACTIVE.SIG", kNewActive);
     },
     kPick, 0, "Finished writing sig file.", ""},
    {"DatabaseInAFolderNobodyMayNotList",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.workMode(0333);
         t.write("SIGS.DB", database(1000));
         t.mode("SIGS.DB", 0666);
         t.expectAfter("SIGS.DB", database(1000) + kAddedRecord);
         // Status 0 does not tell a finished save from a failed one here, so the missing ERROR
         // text has to.
         t.expectNoOutput("ERROR");
     },
     kAdd, 0, "", ""},
    {"NewActiveSigInADirectoryNobodyMayWrite",
     [](LimitsTest& t) {
         t.user = "nobody";
         // No ACTIVE.SIG exists after this call, so there is nothing to write in place and the
         // folder refuses a new file.
         pickFiles(t, "ACTIVE.SIG");
     },
     kPick, 5, "", "creating the active sig file"},
    {"UnreadableDatabase",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.workMode(0777);
         pickFiles(t, "ACTIVE.SIG");
         t.keep("ACTIVE.SIG", kOldActive);
         t.mode("SIGS.DB", 0);
     },
     kPick, 1, "ERROR:5 - File access denied",
     "wrenpick: cannot open the sig database \"SIGS.DB\": File access denied"},
    {"DatabaseBehindALockedDirectory",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.workMode(0777);
         pickFiles(t, "ACTIVE.SIG");
         t.write(kConfigFileName, "locked/SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
         std::filesystem::create_directory(t.work() / "locked");
         t.write("locked/SIGS.DB", std::string("hidden\0", 7));
         // The database itself is readable; only the folder, which nobody may not enter, stands in
         // the way. It must be reported as denied access, not as a missing file.
         t.mode("locked", 0700);
         t.keep("ACTIVE.SIG", kOldActive);
     },
     kPick, 1, "ERROR:5 - File access denied",
     "wrenpick: cannot open the sig database \"locked/SIGS.DB\": File access denied"},
    {"UnreadableConfig",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.workMode(0777);
         pickFiles(t, "ACTIVE.SIG");
         t.keep("ACTIVE.SIG", kOldActive);
         t.mode(kConfigFileName, 0);
     },
     kPick, 1, "Error opening config file", "SIGSDB.CFG\": File access denied"},
    {"UnreadableEmailInfo",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.workMode(0777);
         pickFiles(t, "ACTIVE.SIG");
         t.mode("EMAIL.INF", 0);
         // Missing info does not stop the save: the sig is written without its last part and the
         // status stays 0.
         t.expectAfter("ACTIVE.SIG", "-- \r\nCarpe diem\r\n\r\n");
     },
     kPick, 0, "error opening e-mail info file", ""},
    {"ReadOnlyDatabaseIsNotSaved",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.workMode(0777);
         t.keep("SIGS.DB", database(1000));
         t.mode("SIGS.DB", 0444);
     },
     kAdd, 0, "ERROR:5", ""},
    {"ConfigInADirectoryNobodyMayWrite",
     [](LimitsTest& t) {
         t.user = "nobody";
         t.write(kConfigFileName, kOldConfig);
         t.mode(kConfigFileName, 0666);
         t.expectAfter(kConfigFileName, "NEW.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
     },
     {kSaveDriver, "config"},
     0,
     "",
     ""},
};
INSTANTIATE_TEST_SUITE_P(Permissions, RealLimits, ::testing::ValuesIn(kPermissions),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Files and folders of other users, the program run as root.
const LimitCase kOtherUsers[] = {
    {"RootKeepsTheOwnerOfAUsersActiveSig",
     [](LimitsTest& t) {
         pickFiles(t, "ACTIVE.SIG");
         t.write("ACTIVE.SIG", kOldActive);
         t.mode("ACTIVE.SIG", 0600);
         t.owner("ACTIVE.SIG", kNobody, kNogroup);
         t.expectAfter("ACTIVE.SIG", kNewActive);
         // A file newly created by root would belong to root, so a save that replaces the old one
         // has to carry over owner, group and mode.
         t.expectOwner("ACTIVE.SIG", kNobody, kNogroup, 0600);
     },
     kPick, 0, "Finished writing sig file.", ""},
    {"RootKeepsTheOwnerOfAUsersDatabase",
     [](LimitsTest& t) {
         t.write("SIGS.DB", database(1000));
         t.mode("SIGS.DB", 0640);
         t.owner("SIGS.DB", kNobody, kNogroup);
         t.expectAfter("SIGS.DB", database(1000) + kAddedRecord);
         t.expectOwner("SIGS.DB", kNobody, kNogroup, 0640);
     },
     kAdd, 0, "", ""},
    {"LinkPlantedInASharedStickyFolder",
     [](LimitsTest& t) {
         pickFiles(t, "victim.sig");
         t.workMode(01777);
         t.keep("notes.txt", "the victim's notes");
         std::filesystem::create_symlink("notes.txt", t.work() / "victim.sig");
         // The link belongs to nobody while root runs the program. In a sticky folder open to all,
         // following it would let one user steer root's write into notes.txt, so the save is
         // refused.
         t.owner("victim.sig", kNobody, kNogroup);
     },
     kPick, 5, "", "creating the active sig file"},
    {"OwnLinkInASharedStickyFolder",
     [](LimitsTest& t) {
         pickFiles(t, "mine.sig");
         t.workMode(01777);
         t.write("notes.sig", kOldActive);
         std::filesystem::create_symlink("notes.sig", t.work() / "mine.sig");
         // Here the link belongs to the user who runs the program, so it is followed and the new
         // text lands in its target.
         t.expectAfter("notes.sig", kNewActive);
     },
     kPick, 0, "Finished writing sig file.", ""},
};
INSTANTIATE_TEST_SUITE_P(OtherUsers, RealLimits, ::testing::ValuesIn(kOtherUsers),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
