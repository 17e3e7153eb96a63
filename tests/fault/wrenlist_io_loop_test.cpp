// wrenlist's three saves through its own commands, and an import, on the headless screen as a
// process: the Nth call of one kind made during the save fails with ENOSPC, EIO or EACCES, once or
// from then on.
// After each run the file is the complete old or the complete new one, the failure showed as one
// error box with its code, nothing is left beside the file, and the program went on: the same
// command without faults then saves, and the program ends normally.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fault_support.h"
#include "io_fault_loop.h"
#include "support/child_process.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

// One save and how the program is made to do it.
struct Save {
    std::string name;
    std::string database;
    std::vector<std::string> before;   // inputs before the fault is armed
    std::vector<std::string> command;  // the save that meets the fault
    std::vector<std::string> again;    // the same save once more, without faults
    std::string target;
    std::string oldContent;
    // Whether the target is the file after one save, and after the second one (whether the first
    // failed or not).
    std::function<bool(const std::string&)> isOnce;
    std::function<bool(const std::string&)> isTwice;
    std::string withoutInfo;  // a legal first result without the e-mail info lines (F9 only)
    // `again` is Alt+X: it saves only what the faulty save left unsaved, after asking.
    bool atExit = false;
};


std::function<bool(const std::string&)> is(std::string expected) {
    return [expected](const std::string& content) { return content == expected; };
}

// The location of OTHER.INF may be stored as a full or a relative path.
bool namesOtherInfo(const std::string& config) {
    const std::string head = "SIGS.DB\r\nACTIVE.SIG\r\n";
    const std::string tail = "OTHER.INF\r\n";
    return config.rfind(head, 0) == 0 && config.size() >= head.size() + tail.size() &&
           config.compare(config.size() - tail.size(), tail.size(), tail) == 0 &&
           config.find("\r\n", head.size()) == config.size() - 2;
}

// The sig window at 80x25: the memo's first row and the "Add sig" button.
const char* const kMemo = "Click:3,6";
const char* const kAddButton = "Click:6,18";

// The two files that the import case brings in, one after the other, and the records each adds.
// They lie outside the folder whose calls fail: the file dialog looks at the folder of the name
// typed, and a fault there is the dialog's, not the import's (the file layer's own loop fails the
// reads of an import).
const std::string kFirstImport = "one\n%\ntwo\n";
const std::string kSecondImport = "three\n%\nfour\n";
const wren_test::TempDir& importFolder() {
    static const wren_test::TempDir dir;
    static const bool written = [] {
        writeBytes(dir.file("FIRST.TXT"), kFirstImport);
        writeBytes(dir.file("SECOND.TXT"), kSecondImport);
        return true;
    }();
    (void)written;
    return dir;
}
const std::string kFirstRecords = std::string("one\0two\0", 8);
const std::string kSecondRecords = std::string("three\0four\0", 11);

std::vector<Save> saves() {
    const std::string db = loopDatabase();
    const std::string chosen = "-- \r\nCarpe diem\r\n\r\n";
    return {
        {"SigDatabase",
         db,
         {"F6", "text:First"},
         {kAddButton},
         {kMemo, "text:Second", kAddButton},
         "SIGS.DB",
         db,
         is(db + "First" + '\0'),
         is(db + "First" + '\0' + "Second" + '\0'),
         ""},
        {"ActiveSigFile",
         std::string("Carpe diem\0", 11),
         {},
         {"F9"},
         {"F9"},
         "ACTIVE.SIG",
         kOldActive,
         is(chosen + loopEmailInfo()),
         is(chosen + loopEmailInfo()),
         chosen},
        {"ConfigFile",
         db,
         {"F5", "text:OTHER.INF"},
         {"Enter"},
         {"F5", "text:OTHER.INF", "Enter"},
         kConfigFileName,
         kFolderConfig,
         namesOtherInfo,
         namesOtherInfo,
         ""},
        // The faults meet the import's save, and what it looks at before.
        {"Import",
         db,
         {"Alt+S", "text:m", "text:" + importFolder().file("FIRST.TXT")},
         {"Enter"},
         {"Alt+S", "text:m", "text:" + importFolder().file("SECOND.TXT"), "Enter"},
         "SIGS.DB",
         db,
         is(db + kFirstRecords),
         [db](const std::string& content) {
             // The first import's sigs stay in the list when only its save failed.
             return content == db + kFirstRecords + kSecondRecords ||
                    content == db + kSecondRecords;
         },
         ""},
        // What a failed save left unsaved: Alt+X asks and saves it again (the driver answers the
        // box with Enter, "Yes"); an import of the same file again saves it though no sig is
        // new; F5 left unsaved is saved at the exit too.
        {"SigDatabaseAtExit",
         db,
         {"F6", "text:First"},
         {kAddButton},
         {"Alt+X"},
         "SIGS.DB",
         db,
         is(db + "First" + '\0'),
         is(db + "First" + '\0'),
         "",
         true},
        {"ImportAgain",
         db,
         {"Alt+S", "text:m", "text:" + importFolder().file("FIRST.TXT")},
         {"Enter"},
         {"Alt+S", "text:m", "text:" + importFolder().file("FIRST.TXT"), "Enter"},
         "SIGS.DB",
         db,
         is(db + kFirstRecords),
         is(db + kFirstRecords),
         ""},
        {"ConfigFileAtExit",
         db,
         {"F5", "text:OTHER.INF"},
         {"Enter"},
         {"Alt+X"},
         kConfigFileName,
         kFolderConfig,
         namesOtherInfo,
         namesOtherInfo,
         "",
         true},
    };
}

void setUpFiles(const fs::path& dir, const Save& s) {
    writeBytes((dir / kConfigFileName).string(), kFolderConfig);
    writeBytes((dir / "SIGS.DB").string(), s.database);
    writeBytes((dir / "EMAIL.INF").string(), loopEmailInfo());
    writeBytes((dir / "OTHER.INF").string(), "other\r\n");
    writeBytes((dir / "ACTIVE.SIG").string(), kOldActive);
}

// What the program printed: its boxes while the fault was armed, and after.
struct Boxes {
    std::vector<std::string> armed, after;
};

Boxes boxesOf(const std::string& out) {
    Boxes b;
    std::vector<std::string>* into = nullptr;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line == "armed") into = &b.armed;
        if (line == "disarmed") into = &b.after;
        if (into && line.rfind("box ", 0) == 0) into->push_back(line);
    }
    return b;
}

std::vector<int> errorCodes(const std::vector<std::string>& boxes) {
    std::vector<int> codes;
    for (const std::string& box : boxes)
        for (int code : reportedCodes(box)) codes.push_back(code);
    return codes;
}

// Checks one run; an empty result means it was right.
std::string checkRun(const Save& s, const std::string& kind, const Errno& err, const Injection& inj,
                     const RunResult& run, const fs::path& dir) {
    if (!run.exited() || run.status != 0)
        return "the program did not go on to its normal end: " + run.describe();
    const Boxes boxes = boxesOf(run.out);
    const std::vector<int> codes = errorCodes(boxes.armed);
    const std::vector<int> expected = expectedCodes(err, inj);
    if (codes.size() > 1) return "more than one error box: " + run.describe();
    for (int code : codes)
        if (std::find(expected.begin(), expected.end(), code) == expected.end())
            return "box with code " + std::to_string(code) + " for this fault: " + run.describe();
    if (!inj.hit && !codes.empty()) return "a box without a fault: " + run.describe();

    const auto first = readBytes((dir / (s.target + ".snapshot")).string());
    if (!first) return "the target is gone after the faulty save";
    const bool withoutInfo = !s.withoutInfo.empty() && *first == s.withoutInfo;
    if (*first != s.oldContent && !s.isOnce(*first) && !withoutInfo)
        return "after the faulty save the target is neither old nor new: " +
               escaped(first->substr(0, 200));
    if (withoutInfo && !contains(run.out, "Error opening e-mail info file"))
        return "e-mail info left out without its box: " + run.describe();
    if (inj.hit && *first == s.oldContent && boxes.armed.empty())
        return "the file was not saved and nothing was shown: " + run.describe();
    if (inj.hit && mustBeReported(kind, err, inj) && codes.empty())
        return "a failed " + kind + " showed no error box: " + run.describe();

    // The program's own saves are never another program's change, also when a step after the
    // rename (syncing the folder) or the stat of the new file failed.
    for (const auto* phase : {&boxes.armed, &boxes.after})
        for (const std::string& box : *phase)
            if (contains(box, "changed by"))
                return "a reload box after the program's own save: " + run.describe();
    if (!errorCodes(boxes.after).empty()) return "the following save failed: " + run.describe();
    const auto second = readBytes((dir / s.target).string());
    if (s.atExit) {
        if (!second) return "the target is gone after the exit";
        // Asked exactly when something was left unsaved; answered Yes, the file is then new.
        const bool asked = std::any_of(boxes.after.begin(), boxes.after.end(), [](auto& box) {
            return contains(box, "Your changes are not saved");
        });
        if (asked && s.isOnce(*first)) return "asked at the exit after a save: " + run.describe();
        if (!asked && *second != *first)
            return "the file changed at the exit without a question: " + run.describe();
        if (asked && !s.isTwice(*second))
            return "the save at the exit did not write the file: " + run.describe();
        if (auto left = debris(dir); !left.empty()) return "left behind: " + left.front();
        return {};
    }
    if (!second || !s.isTwice(*second))
        return "the following save did not write the file: " +
               escaped(second.value_or("(missing)").substr(0, 200));
    if (auto left = debris(dir); !left.empty()) return "left behind: " + left.front();
    return {};
}

class WrenlistIoLoop : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(WrenlistIoLoop, OneBoxTheFileOldOrNewAndTheProgramGoesOn) {
    const Save s = saves()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const std::string kind = std::get<1>(GetParam());
    const LoopFigures fig = runFaultLoop([&](const FaultRun& f) {
        setUpFiles(f.work, s);
        RunOptions options;
        options.cwd = f.work.string();
        options.env = faultEnv(f.work, kind, f.n, f.err, f.persist, f.log);
        options.env.push_back("WREN_FAULT_ARMED=0");
        std::vector<std::string> argv = {kHeadlessWrenlist};
        argv.insert(argv.end(), s.before.begin(), s.before.end());
        argv.push_back("Arm");
        argv.insert(argv.end(), s.command.begin(), s.command.end());
        argv.push_back("Disarm");
        argv.push_back("Snapshot:" + s.target);
        argv.insert(argv.end(), s.again.begin(), s.again.end());
        const RunResult run = runProgram(argv, options);
        const Injection inj = readLog(f.log);
        return RunVerdict{inj.hit, checkRun(s, kind, f.err, inj, run, f.work)};
    });
    reportLoop("wrenlist-io-loop " + s.name + " " + kind, fig);
}

std::string paramName(const ::testing::TestParamInfo<WrenlistIoLoop::ParamType>& info) {
    return saves()[static_cast<std::size_t>(std::get<0>(info.param))].name + "_" +
           std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(ThreeSavesAllCalls, WrenlistIoLoop,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::ValuesIn(kKinds)),
                         paramName);

}  // namespace
