// Every file the programs write, every system call on the way: the Nth call of one kind fails with
// ENOSPC, EIO or EACCES, once or from then on, for N = 1, 2, ... until a run makes fewer calls.
// After each run the target is the complete old or the complete new file, nothing is left beside
// it, the failure was reported with its code, and a following run without faults succeeds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sstream>

#include "fault_support.h"
#include "io_fault_loop.h"
#include "support/child_process.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

// One file a program writes, and how to make it write it.
struct Scenario {
    std::string name;
    std::function<void(const fs::path& dir)> setup;  // the files before the run
    std::vector<std::string> argv;
    std::string target;
    std::string oldContent;
    // What the target holds after a successful run that started from `before`.
    std::function<std::string(const std::string& before)> next;
    std::string withoutInfo;  // a legal result without the e-mail info lines (wrenpick only)
    bool asNobody = false;    // run as user nobody, in a directory only root may write
    int cleanStatus = 0;      // the exit status of a run without faults
};

// How a scenario's program runs in its work directory, with these extra environment entries.
RunOptions optionsFor(const Scenario& s, const fs::path& work, std::vector<std::string> env) {
    RunOptions options;
    options.cwd = work.string();
    if (s.asNobody) {
        // The environment is given after the switch, so that setpriv itself runs unhooked.
        options.prefix = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "env"};
        options.prefix.insert(options.prefix.end(), env.begin(), env.end());
    } else {
        options.env = std::move(env);
    }
    return options;
}


// A sig folder whose database holds "Carpe diem", with this e-mail info and an old active sig.
void oneSigFolder(const fs::path& dir, const std::string& info) {
    writeSigFolder(dir, records({"Carpe diem"}), info);
    writeBytes((dir / "ACTIVE.SIG").string(), kOldActive);
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> list;

    const std::string info = loopEmailInfo();
    const std::string sigPart = "-- \r\nCarpe diem\r\n\r\n";
    list.push_back(Scenario{
        "ActiveSigFile",
        [info](const fs::path& dir) { oneSigFolder(dir, info); },
        {kWrenpickDynamic},
        "ACTIVE.SIG",
        kOldActive,
        [full = sigPart + info](const std::string&) { return full; },
        sigPart});

    const std::string db = loopDatabase();
    list.push_back(
        Scenario{"SigDatabase",
                 [db](const fs::path& dir) { writeBytes((dir / "SIGS.DB").string(), db); },
                 {kSaveDriver, "add", "SIGS.DB"},
                 "SIGS.DB",
                 db,
                 [](const std::string& before) { return before + kAddedRecord; },
                 ""});

    const std::string oldConfig = "OLD.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n";
    list.push_back(Scenario{
        "ConfigFile",
        [oldConfig](const fs::path& dir) {
            writeBytes((dir / kConfigFileName).string(), oldConfig);
        },
        {kSaveDriver, "config"},
        kConfigFileName,
        oldConfig,
        [](const std::string&) { return std::string("NEW.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n"); },
        ""});

    // A writable active sig file in a directory the user may not write: saved in place.
    const std::string shortInfo = "A. Writer\r\n";
    list.push_back(Scenario{
        "ActiveSigInPlace",
        [shortInfo](const fs::path& dir) {
            oneSigFolder(dir, shortInfo);
            fs::permissions(dir / "ACTIVE.SIG", fs::perms(0666));
            fs::permissions(dir, fs::perms(0755));
            fs::permissions(dir.parent_path(), fs::perms(0777));
        },
        {kWrenpickDynamic},
        "ACTIVE.SIG",
        kOldActive,
        [full = sigPart + shortInfo](const std::string&) { return full; },
        sigPart,
        true});

    // The active sig location names the database: nothing is written, whatever fails.
    list.push_back(Scenario{"ActiveSigIsTheDatabase",
                            [db](const fs::path& dir) {
                                writeSigFolder(dir, db, "A. Writer\r\n", "SIGS.DB");
                            },
                            {kWrenpickDynamic},
                            "SIGS.DB",
                            db,
                            [](const std::string& before) { return before; },
                            "",
                            false,
                            5});
    return list;
}

// Failures of this call kind must never pass in silence: the data would not be where the program
// says it is.
bool mustBeReported(const Scenario& s, const std::string& kind, const Errno& err,
                    const Injection& inj) {
    // A folder that refuses the temporary file is what sends the save in place: the same refusal,
    // injected, is no fault to report.
    if (s.asNobody && kind == "open" && (err.value == EACCES || err.value == EPERM)) return false;
    return mustBeReported(kind, err, inj);
}

// Checks one faulty run and the fault-free run after it; an empty result means both were right.
std::string checkRun(const Scenario& s, const std::string& kind, const Errno& err,
                     const Injection& inj, const RunResult& run, const fs::path& dir) {
    if (!run.exited()) return "the run did not end by itself: " + run.describe();
    const std::vector<int> expected = expectedCodes(err, inj);
    auto isExpected = [&](int code) {
        return std::find(expected.begin(), expected.end(), code) != expected.end();
    };
    const std::vector<int> codes = reportedCodes(run.out);
    if (!inj.hit) {
        if (run.status != s.cleanStatus || !codes.empty())
            return "a run without a fault failed: " + run.describe();
    } else {
        // wrenpick ends with 1 when it wrote nothing after a problem its console lines name (a
        // configuration or database that would not open): no run-time stop.
        const bool noSigWritten = s.argv.front() == kWrenpickDynamic && run.status == 1;
        if (run.status != 0 && run.status != s.cleanStatus && !noSigWritten &&
            !isExpected(run.status))
            return "exit status is not the fault's code: " + run.describe();
        if (run.status != 0 && !noSigWritten &&
            !contains(run.err, "run-time stop " + std::to_string(run.status)))
            return "no run-time stop line: " + run.describe();
        for (int code : codes)
            if (!isExpected(code))
                return "reported code " + std::to_string(code) +
                       " for this fault: " + run.describe();
    }
    const bool reported = run.status != 0 || !codes.empty();

    const auto content = readBytes((dir / s.target).string());
    const std::string fresh = s.next(s.oldContent);
    if (!content) return "the target is gone";
    if (*content != s.oldContent && *content != fresh &&
        !(!s.withoutInfo.empty() && *content == s.withoutInfo))
        return "the target is neither the old nor the new file: " +
               escaped(content->substr(0, 200));
    if (!s.withoutInfo.empty() && *content == s.withoutInfo &&
        !contains(run.out, "error opening e-mail info file"))
        return "e-mail info left out without its report: " + run.describe();
    if (inj.hit && *content == s.oldContent && !reported &&
        !contains(run.out, "config not found") && !contains(run.out, "Error opening config file"))
        return "the file was not written and nothing was reported: " + run.describe();
    if (inj.hit && mustBeReported(s, kind, err, inj) && !reported)
        return "a failed " + kind + " was not reported: " + run.describe();
    if (auto left = debris(dir); !left.empty()) return "left behind: " + left.front();

    // The next run, without faults, must succeed from whatever the faulty one left.
    RunResult again = runProgram(s.argv, optionsFor(s, dir, {}));
    const auto after = readBytes((dir / s.target).string());
    if (!again.exited() || again.status != s.cleanStatus || !reportedCodes(again.out).empty())
        return "the following run failed: " + again.describe();
    if (!after || *after != s.next(*content)) return "the following run did not write the file";
    if (auto left = debris(dir); !left.empty()) return "the following run left " + left.front();
    return {};
}

class IoErrorLoop : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(IoErrorLoop, TargetIsOldOrNewAndTheFaultIsReported) {
    const Scenario s = scenarios()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const std::string kind = std::get<1>(GetParam());
    if (s.asNobody && (geteuid() != 0 || !haveCommand("setpriv")))
        GTEST_SKIP() << "needs root and setpriv to run as nobody";
    const LoopFigures fig = runFaultLoop([&](const FaultRun& f) {
        s.setup(f.work);
        const RunResult run = runProgram(
            s.argv, optionsFor(s, f.work, faultEnv(f.work, kind, f.n, f.err, f.persist, f.log)));
        const Injection inj = readLog(f.log);
        return RunVerdict{inj.hit, checkRun(s, kind, f.err, inj, run, f.work)};
    });
    reportLoop("io-loop " + s.name + " " + kind, fig);
}

std::string paramName(const ::testing::TestParamInfo<IoErrorLoop::ParamType>& info) {
    return scenarios()[static_cast<std::size_t>(std::get<0>(info.param))].name + "_" +
           std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(AllFilesAllCalls, IoErrorLoop,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::ValuesIn(kKinds)),
                         paramName);

}  // namespace
