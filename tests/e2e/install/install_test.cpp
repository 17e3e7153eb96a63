#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

using wren_test::readBytes;

// The README's lines, with `build` standing for this build folder.
const std::string kInstall = "cmake --install build --prefix ~/.local --strip";
const std::string kUninstall = "xargs -d '\\n' rm -v -- < build/install_manifest.txt";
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
    for (std::size_t at = command.find("build"); at != std::string::npos;
         at = command.find("build", at + build.size())) {
        command.replace(at, 5, build);
    }
    const std::string sh =
        "HOME=" + quote(home.string()) + " sh -c " + quote(command) + " >/dev/null 2>&1 </dev/null";
    return std::system(sh.c_str());
}

TEST(Install, TheReadmeGivesTheseLines) {
    const std::string readme = readBytes(WREN_README).value_or("");
    for (const std::string& line : {kInstall, kUninstall, kCronCommand}) {
        EXPECT_NE(readme.find(line), std::string::npos) << line;
    }
}

// Installing to ~/.local puts both programs, stripped, and both manual pages in place; the cron
// line then writes a sig; uninstalling by the manifest takes everything away again. The home
// folder's name has a blank, which the manifest's paths then hold too.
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
        const auto source =
            readBytes(std::string(WREN_SOURCE_DIR) + "/man/" + page.filename().string());
        EXPECT_TRUE(readBytes(page.string()) == source) << page << " differs from man/";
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
    for (const auto& path : {programs[0], programs[1], pages[0], pages[1]}) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
}

}  // namespace
