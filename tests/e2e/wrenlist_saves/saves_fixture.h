#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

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
        return scriptNotingStatus(file("run.sh"), environment, WRENLIST_PATH, status);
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

    // What a program that has not ended is doing, for the message of a wait that ran out: its
    // state, where it sleeps in the kernel, and its signal masks; "ended" once it is gone.
    static std::string processState(pid_t pid) {
        const std::string proc = "/proc/" + std::to_string(pid);
        const auto status = readBytes(proc + "/status");
        if (!status) return "ended";
        std::istringstream lines(*status);
        std::string state;
        for (std::string line; std::getline(lines, line);) {
            for (const char* field : {"State:", "SigPnd:", "ShdPnd:", "SigBlk:", "SigCgt:"})
                if (line.rfind(field, 0) == 0) state += line + "; ";
        }
        return state + "wchan: " + readBytes(proc + "/wchan").value_or("?");
    }

    wren_test::TempDir dir;
};

// The lines that make wrenlist run with the fault tests' shim preloaded.
inline std::string shimEnvironment(const std::filesystem::path& root, const std::string& faults) {
    return shimEnvironment(WREN_FAULT_SHIM, root, faults);
}

}  // namespace wren_test
