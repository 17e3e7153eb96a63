#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

// wrenlist in tmux on a folder of its own with SIGS.DB, SIGSDB.CFG and EMAIL.INF, for the tests of
// how its saves meet another copy, another program and signals.

namespace wren_test {

inline const std::vector<std::string> kReloadedBox = {"The sig database was changed by",
                                                      "another program: it was reloaded"};

class SavesInTmux : public ::testing::Test {
  protected:
    void SetUp() override { wren_test::writeSigFolder(dir.path(), records({"first"})); }
    std::string file(const std::string& name) const { return dir.file(name); }
    std::string command(const std::string& status) const {
        return wren_test::runNotingStatus(WRENLIST_PATH, status);
    }
    // A script that runs wrenlist with the given environment lines before it.
    std::string scriptCommand(const std::string& environment, const std::string& status) {
        writeBytes(file("run.sh"), environment + "exec " + WRENLIST_PATH + "\n");
        std::filesystem::permissions(file("run.sh"), std::filesystem::perms::owner_all);
        return wren_test::runNotingStatus(file("run.sh"), status);
    }
    bool databaseBecomes(const std::vector<std::string>& sigs) {
        return wren_test::waitForBytes(file("SIGS.DB"), records(sigs)) == records(sigs);
    }
    std::string database() const { return escaped(readBytes(file("SIGS.DB")).value_or("")); }

    // Opens the sig window to add, types the text and presses "Add sig" from the keyboard.
    static void addSig(TmuxSession& t, const std::string& text) {
        t.text(text);
        t.keys("Tab Space");
    }
    static void openToAdd(TmuxSession& t) {
        ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();
        t.keys("F6");
        ASSERT_TRUE(t.waitFor({"Sig. Window", "Add sig"})) << t.screen();
    }

    // Temporary files of a save left in the folder.
    std::vector<std::string> debris() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".wren-tmp-") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }

    static pid_t programOf(TmuxSession& t) {
        const std::string shell = t.format("#{pane_pid}");
        std::istringstream children(
            readBytes("/proc/" + shell + "/task/" + shell + "/children").value_or(""));
        pid_t child = -1;
        children >> child;
        return child;
    }

    wren_test::TempDir dir;
};

// The lines that make wrenlist run with the fault tests' shim preloaded; `faults` are the
// shim's own settings ("WREN_FAULT_CALL=rename WREN_FAULT_AT=1 ...").
inline std::string shimEnvironment(const std::filesystem::path& root, const std::string& faults) {
    std::string asan = "verify_asan_link_order=0";
    if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = old + (":" + asan);
    return "export LD_PRELOAD=" + std::string(WREN_FAULT_SHIM) + " ASAN_OPTIONS=" + asan +
           " WREN_FAULT_ROOT=" + root.string() + " " + faults + "\n";
}

}  // namespace wren_test
