#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace {

using wren_test::readBytes;

// The README's lines, with `build` standing for this build folder.
const std::string kInstall = "cmake --install build --prefix ~/.local --strip";
const std::string kUninstall = "sh ~/.local/share/wren/uninstall.sh";
const std::string kCronCommand =
    R"(cd "$HOME/sigs" && "$HOME/.local/bin/wrenpick" >/dev/null 2>&1 </dev/null)";

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a README line through sh with HOME set and `build` replaced by this build folder.
int runLine(const std::string& line, const std::filesystem::path& home) {
    std::string command = line;
    const std::string build = quote(WREN_BUILD_DIR);
    for (std::size_t at = command.find(" build "); at != std::string::npos;
         at = command.find(" build ", at + build.size())) {
        command.replace(at + 1, 5, build);
    }
    const std::string sh =
        "HOME=" + quote(home.string()) + " sh -c " + quote(command) + " >/dev/null 2>&1 </dev/null";
    return std::system(sh.c_str());
}

// Every file and folder under a folder, as paths relative to it ("bin/", "bin/wrenpick").
std::set<std::string> tree(const std::filesystem::path& root) {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string relative = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_directory()) relative += "/";
        paths.insert(relative);
    }
    return paths;
}

std::string listing(const std::filesystem::path& root) {
    std::string text;
    for (const auto& path : tree(root)) text += " " + path;
    return text;
}

TEST(Install, TheReadmeGivesTheseLines) {
    const std::string readme = readBytes(WREN_README).value_or("");
    for (const std::string& line : {kInstall, kUninstall, kCronCommand}) {
        EXPECT_NE(readme.find(line), std::string::npos) << line;
    }
}

// Installing to ~/.local puts both programs, stripped, and both manual pages in place; the cron
// line then writes a sig; the uninstaller takes everything away again, ~/.local too, which the
// install made. The home folder's name has a blank.
TEST(Install, PutsBothProgramsAndManPagesInPlaceAndTakesThemAway) {
    wren_test::TempDir temp;
    const std::filesystem::path home = temp.path() / "my home";
    std::filesystem::create_directory(home);
    ASSERT_EQ(runLine(kInstall, home), 0);
    const std::filesystem::path prefix = home / ".local";
    const std::filesystem::path programs[] = {prefix / "bin/wrenlist", prefix / "bin/wrenpick"};
    const std::filesystem::path pages[] = {prefix / "share/man/man1/wrenlist.1",
                                           prefix / "share/man/man1/wrenpick.1"};
    for (const auto& program : programs) {
        EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
        const auto built = std::filesystem::path(WREN_BUILD_DIR) / program.filename();
        std::error_code ignored;
        EXPECT_LT(std::filesystem::file_size(program, ignored),
                  std::filesystem::file_size(built, ignored))
            << program << " is not stripped";
    }
    for (const auto& page : pages) {
        const auto built =
            readBytes(std::string(WREN_BUILD_DIR) + "/man/" + page.filename().string());
        EXPECT_TRUE(built && readBytes(page.string()) == built) << page << " differs from build/man/";
    }
    // man finds the installed pages by their names.
    if (access("/usr/bin/man", X_OK) == 0) {
        for (const char* name : {"wrenlist", "wrenpick"}) {
            const std::string find = "man -M " + quote((prefix / "share/man").string()) + " -w " +
                                     name + " >/dev/null 2>&1";
            EXPECT_EQ(std::system(find.c_str()), 0) << name;
        }
    }

    // The cron line, with the demo data as ~/sigs.
    std::filesystem::copy(WREN_DEMO_DIR, home / "sigs");
    ASSERT_EQ(runLine(kCronCommand, home), 0);
    const auto active = readBytes((home / "sigs/ACTIVE.SIG").string());
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->rfind("-- \r\n", 0), 0u) << wren_test::escaped(*active);

    ASSERT_EQ(runLine(kUninstall, home), 0);
    EXPECT_FALSE(std::filesystem::exists(prefix)) << listing(home);
}

int install(const std::filesystem::path& prefix) {
    const std::string command = "cmake --install " + quote(WREN_BUILD_DIR) + " --prefix " +
                                quote(prefix.string()) + " >/dev/null 2>&1 </dev/null";
    return std::system(command.c_str());
}

int uninstall(const std::filesystem::path& prefix) {
    const std::string command =
        "sh " + quote((prefix / "share/wren/uninstall.sh").string()) + " >/dev/null 2>&1 </dev/null";
    return std::system(command.c_str());
}

// Two prefixes, one with a blank in its name, installed into three times in all: each is taken
// away on its own, with the folders its installs made, and leaves the other whole. What was
// there before (a folder, a file of another program) and what another program put into a folder
// of ours stay.
TEST(Install, EachPrefixIsUninstalledOnItsOwn) {
    wren_test::TempDir temp;
    const std::filesystem::path first = temp.path() / "usr local";
    const std::filesystem::path second = temp.path() / "opt/wren";
    std::filesystem::create_directories(first / "bin");
    std::filesystem::create_directories(first / "share/doc");
    temp.put("usr local/share/doc/other.txt", "another program's");
    const std::set<std::string> before = tree(first);

    ASSERT_EQ(install(first), 0);
    ASSERT_EQ(install(second), 0);
    ASSERT_EQ(install(first), 0);  // again: the record of the first install must survive it
    const std::set<std::string> installed = tree(second);
    for (const char* path :
         {"bin/wrenlist", "bin/wrenpick", "share/man/man1/wrenlist.1", "share/man/man1/wrenpick.1",
          "share/bash-completion/completions/wrenpick", "share/zsh/vendor-completions/_wrenpick",
          "share/wren/uninstall.sh"}) {
        EXPECT_TRUE(installed.count(path)) << path << ":" << listing(second);
    }
    const std::set<std::string> both = tree(first);
    EXPECT_TRUE(std::includes(both.begin(), both.end(), before.begin(), before.end()));
    EXPECT_TRUE(std::includes(both.begin(), both.end(), installed.begin(), installed.end()))
        << listing(first);

    ASSERT_EQ(uninstall(first), 0);
    EXPECT_EQ(tree(first), before) << listing(first);
    EXPECT_EQ(tree(second), installed) << listing(second);

    // A page another program put beside ours keeps its folders.
    temp.put("opt/wren/share/man/man1/other.1", ".TH OTHER 1\n");
    ASSERT_EQ(uninstall(second), 0);
    EXPECT_EQ(tree(second), (std::set<std::string>{"share/", "share/man/", "share/man/man1/",
                                                   "share/man/man1/other.1"}));
}

}  // namespace
