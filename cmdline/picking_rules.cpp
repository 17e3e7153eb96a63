#include "cmdline/picking_rules.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "sigdata/active_sig.h"
#include "sigdata/io_error_text.h"
#include "sigdata/round_memory_file.h"
#include "sigdata/rule_pick.h"
#include "sigdata/sig_pick.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace wrenpick {
namespace {

using namespace std::chrono_literals;
using sigdata::RoundMemoryLock;

// Long enough for another wrenpick to choose, write and save at 1,000,000 sigs on a busy disk;
// short enough that a hung one never holds up a mail client.
constexpr auto kLockPatience = 1000ms;

const std::string kWithoutMemory = "; this pick may repeat an earlier one";
const std::string kNewRound = "; a new round begins";

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// The database's memory while this run holds it: loaded under the lock, saved after the write.
class MemorySession {
  public:
    explicit MemorySession(std::ostream& err) : err_(err) {}

    // False (after one warning line) when the memory cannot be used at all.
    bool open(const std::string& sigsDbPath) {
        const std::string folder =
            sigdata::roundMemoryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
        if (folder.empty()) {
            return warn(std::string("no folder for the memory: XDG_STATE_HOME and HOME are unset "
                                    "or not absolute paths") +
                        kWithoutMemory);
        }
        std::string failedAt;
        if (const int e = sigdata::makeRoundMemoryFolder(folder, failedAt); e != 0) {
            return warn("cannot make the folder " + quoted(failedAt) + " for the memory (" +
                        std::strerror(e) + ")" + kWithoutMemory);
        }
        char real[PATH_MAX];
        if (!::realpath(sigsDbPath.c_str(), real)) {
            return warn("cannot find where the sig database " + quoted(sigsDbPath) +
                        " really is (" + std::strerror(errno) + ")" + kWithoutMemory);
        }
        path_ = folder + "/" + sigdata::roundMemoryFileName(real);
        int error = 0;
        switch (lock_.lock(path_, kLockPatience, error)) {
            case RoundMemoryLock::Outcome::Locked:
                break;
            case RoundMemoryLock::Outcome::Busy:
                return warn("the memory " + quoted(path_) + " is in use by another wrenpick" +
                            kWithoutMemory);
            case RoundMemoryLock::Outcome::Failed:
                return warn("cannot lock the memory " + quoted(path_ + ".lock") + " (" +
                            (error ? std::strerror(error) : "not a regular file") + ")" +
                            kWithoutMemory);
        }
        const sigdata::RoundMemoryLoad load = sigdata::loadRoundMemory(path_, real, round_);
        if (load.kind != sigdata::RoundMemoryLoad::Kind::Loaded)
            warn("the memory " + quoted(path_) + " " + sigdata::describe(load) +
                 kNewRound);
        return true;
    }

    sigdata::RoundMemory& round() { return round_; }

    // Runs on a thread of its own beside the active sig's save; reportSave tells the outcome.
    void save() { saveCode_ = sigdata::saveRoundMemory(path_, round_); }
    void reportSave() {
        const int code = saveCode_;
        if (code != 0) {
            warn("cannot save the memory " + quoted(path_) + " (ERROR:" + std::to_string(code) +
                 " - " + std::string(sigdata::textOfIoError(code)) +
                 "); the next pick may repeat this one");
        }
    }

  private:
    bool warn(const std::string& text) {
        err_ << "wrenpick: --no-repeat: " << text << '\n';
        err_.flush();
        return false;
    }

    std::ostream& err_;
    std::string path_;
    RoundMemoryLock lock_;
    int saveCode_ = 0;
    sigdata::RoundMemory round_;
};

}  // namespace

sigdata::ActiveSigWrite writeSigByRules(sigdata::SigState& state, const PickingRules& rules,
                                        Console& console, std::ostream& err) {
    if (state.SigCount == 0) return sigdata::ChooseCountedSig(state);  // its report of no sigs
    std::optional<MemorySession> memory;
    if (rules.noRepeat) {
        memory.emplace(err);
        if (!memory->open(state.SigsDbPath)) memory.reset();
    }
    const sigdata::RulePick pick =
        sigdata::ChooseSigByRules(state, {rules.limits, memory ? &memory->round() : nullptr});
    if (!pick.found) {
        if (state.SigCount == 0) return sigdata::ChooseCountedSig(state);  // emptied meanwhile
        console.line("Wrenpick:- no sig fits " + rules.limits.describe() + ", no sig written.");
        console.line("Press return");
        console.waitForEnter();
        return sigdata::ActiveSigWrite::NotBegun;
    }
    state.reports().progress("Writing random chosen sig...");
    if (!memory) return sigdata::WriteActiveSig(state);
    // The two saves run at once, so that their fsyncs share the file system's journal commits: one
    // after the other they cost twice the wait on a busy disk. A run-time stop of the active sig's
    // save comes out after the memory was saved: that pick then counts as used.
    memory->round().recordPick(pick.hash, pick.beginsNewRound);
    auto written = sigdata::ActiveSigWrite::NotBegun;
    {
        std::jthread saver([&memory] { memory->save(); });
        written = sigdata::WriteActiveSig(state);
    }
    memory->reportSave();
    return written;
}

}  // namespace wrenpick
