#include <gtest/gtest.h>

#include <string>

#include "mail_folder.h"

namespace wren_test {
namespace {

// The README's two lines, run by sh in a repository of one commit, with the demo as ~/sigs.
class GitSignature : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!findProgram("git")) GTEST_SKIP() << "git is not installed (Debian package git)";
        home.copyDemo();
        repo = home.home() / "repo";
        std::filesystem::create_directory(repo);
        ASSERT_EQ(sh("git init -q && git config user.name Robin && git config user.email "
                     "robin@example.org && echo x > f && git add f && git commit -qm First"),
                  0);
    }

    int sh(const std::string& commands) const {
        const char* path = std::getenv("PATH");
        const std::string line = "cd " + shellQuote(repo.string()) +
                                 " && HOME=" + shellQuote(home.home().string()) +
                                 " PATH=" + shellQuote(std::string(WREN_BIN_DIR) + ":" +
                                                       (path ? path : "/usr/bin:/bin")) +
                                 " GIT_CONFIG_NOSYSTEM=1 sh -ec " + shellQuote(commands) +
                                 " >/dev/null 2>&1";
        return std::system(line.c_str());
    }

    std::string recipe() const {
        std::string commands;
        for (const std::string& line : kGitSignature) commands += line + "\n";
        return commands;
    }

    std::string patch() const {
        return readBytes((repo / "0001-First.patch").string()).value_or("(no patch)");
    }

    MailHome home;
    std::filesystem::path repo;
};

// git writes its own "-- " line above the file: the recipe leaves the sig's own out.
TEST_F(GitSignature, ThePatchEndsWithOneSeparatorTheSigAndTheEmailInfo) {
    ASSERT_EQ(sh(recipe()), 0);
    const std::string text = patch();
    EXPECT_EQ(text.find('\r'), std::string::npos) << escaped(text);
    EXPECT_EQ(separatorLines(text), 1) << escaped(text);
    const std::size_t sep = text.rfind("\n-- \n");
    ASSERT_NE(sep, std::string::npos) << escaped(text);
    const std::string tail = text.substr(sep + 1);
    const std::string active = withoutCrs(readBytes(home.sigFile("ACTIVE.SIG")).value_or(""));
    // The active sig file just written, and the empty line git ends a signature with.
    EXPECT_EQ(escaped(tail), escaped(active + "\n"));
}

// With no sig written the file is empty, and git leaves the signature out.
TEST_F(GitSignature, WhenNoSigIsWrittenThePatchHasNoSignature) {
    wren_test::writeBytes(home.sigFile("SIGS.DB"), "");
    ASSERT_EQ(sh(recipe()), 0);
    const std::string text = patch();
    EXPECT_EQ(separatorLines(text), 0) << escaped(text);
    EXPECT_NE(text.find("+x\n"), std::string::npos) << escaped(text);
}

}  // namespace
}  // namespace wren_test
