/*
 * Checks that one file cannot serve two roles among the sig database, the active sig, the e-mail
 * info and the configuration. sharedFileRole is asked whether a path proposed for one role already
 * belongs to another, whatever spelling or link leads to it. The second test shows WriteActiveSig
 * refusing such a path before it touches the file. Both work on the real files and links that the
 * fixture's constructor makes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "sigdata_fixture.h"

namespace {

namespace fs = std::filesystem;
using sigdata::FileRole;
using wren_test::writeBytes;

// The locations of a working set: SIGS.DB, EMAIL.INF and SIGSDB.CFG exist in the current folder,
// the active sig file ACTIVE.SIG does not yet. `other` names other spellings of those files.
class FileRoles : public wren_test::SigDataTest {
  protected:
    FileRoles() {
        // The length is given because a string built from the bare literal would stop at the NUL
        // that ends the record.
        writeBytes("SIGS.DB", std::string("a sig\0", 6));
        writeBytes("EMAIL.INF", "A. Writer\r\n");
        writeBytes(sigdata::kConfigFileName, "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
        fs::create_symlink("SIGS.DB", "db-link");
        // The target has to exist already. A hard link has no path to follow back, so this name
        // can only be matched by comparing the files themselves.
        fs::create_hard_link("EMAIL.INF", "info-hard-link");
        fs::create_symlink(sigdata::kConfigFileName, "cfg-link");
        // Needed for "sub/../db-link", which resolves only if the folder exists.
        fs::create_directory("sub");
        state().SigsDbPath = "SIGS.DB";
        state().ActiveSigPath = "ACTIVE.SIG";
        state().EmailInfoPath = "EMAIL.INF";
    }
};

TEST_F(FileRoles, AFileThatAnotherLocationHoldsIsFoundAfterLinks) {
    struct Case {
        FileRole role;
        std::string path;
        // The role that already holds the file, or nullopt when the path is free or is the asking
        // role's own.
        std::optional<FileRole> clash;
    };
    const std::string cwd = fs::current_path().string();
    // ACTIVE.SIG does not exist, so it can only be matched by where it would be: the absolute
    // spelling clashes, the same name in "sub" does not. The configuration file counts as a clash
    // for the active sig alone, which is the role that gets written here.
    const Case cases[] = {
        {FileRole::ActiveSig, "SIGS.DB", FileRole::SigsDb},
        {FileRole::ActiveSig, cwd + "/SIGS.DB", FileRole::SigsDb},
        {FileRole::ActiveSig, "sub/../db-link", FileRole::SigsDb},
        {FileRole::ActiveSig, "info-hard-link", FileRole::EmailInfo},
        {FileRole::ActiveSig, "cfg-link", FileRole::Config},
        {FileRole::ActiveSig, "ACTIVE.SIG", std::nullopt},  // its own location
        {FileRole::ActiveSig, "OTHER.SIG", std::nullopt},
        {FileRole::SigsDb, "./EMAIL.INF", FileRole::EmailInfo},
        {FileRole::SigsDb, cwd + "/ACTIVE.SIG", FileRole::ActiveSig},  // not there yet, same name
        {FileRole::SigsDb, sigdata::kConfigFileName, std::nullopt},
        {FileRole::SigsDb, "db-link", std::nullopt},  // the database under another name
        {FileRole::EmailInfo, "db-link", FileRole::SigsDb},
        {FileRole::EmailInfo, "ACTIVE.SIG", FileRole::ActiveSig},
        {FileRole::EmailInfo, sigdata::kConfigFileName, std::nullopt},
        {FileRole::EmailInfo, "sub/ACTIVE.SIG", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sigdata::fileRoleName(c.role)) + " at " + c.path);
        EXPECT_EQ(sigdata::sharedFileRole(state(), c.role, c.path), c.clash);
    }
    state().EmailInfoPath.clear();
    EXPECT_EQ(sigdata::sharedFileRole(state(), FileRole::ActiveSig, "EMAIL.INF"), std::nullopt)
        << "an empty location holds no file";
}

// Writing the active sig over the database would leave one sig's text where all of them were.
TEST_F(FileRoles, TheActiveSigFileIsNotWrittenOverAnotherRole) {
    // An empty list would give NotBegun as well, so a sig is needed for the refusal to come from
    // the shared file.
    setTexts({"the only sig"});
    // Stands in for the fixture as receiver of the reports and keeps the role named in each
    // refusal, in order.
    struct SharedRoles : sigdata::Reports {
        std::vector<std::string> reported;
        void reportActiveSigShared(FileRole other) override {
            reported.emplace_back(sigdata::fileRoleName(other));
        }
    } shared;
    state().setReports(&shared);
    for (const char* path : {"db-link", "EMAIL.INF", sigdata::kConfigFileName}) {
        SCOPED_TRACE(path);
        state().ActiveSigPath = path;
        EXPECT_EQ(sigdata::WriteActiveSig(state()), sigdata::ActiveSigWrite::NotBegun);
    }
    // The fixture takes the reports back before the write below, and before the local object goes
    // out of scope.
    state().setReports(this);
    EXPECT_EQ(shared.reported,
              (std::vector<std::string>{"the sig database", "the e-mail info file", "SIGSDB.CFG"}));
    EXPECT_EQ(wren_test::readBytes("SIGS.DB"), std::string("a sig\0", 6));
    EXPECT_EQ(wren_test::readBytes("EMAIL.INF"), "A. Writer\r\n");
    EXPECT_EQ(wren_test::readBytes(sigdata::kConfigFileName), "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
    // With a free location the same state is written, so the refusals came from the paths alone.
    state().ActiveSigPath = "ACTIVE.SIG";
    EXPECT_EQ(sigdata::WriteActiveSig(state()), sigdata::ActiveSigWrite::Written);
    EXPECT_TRUE(fs::exists("ACTIVE.SIG"));
}

}  // namespace
