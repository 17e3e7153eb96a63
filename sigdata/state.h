#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_stamp.h"
#include "sigdata/sig_node.h"
#include "sigdata/sig_reports.h"
#include "sigdata/sig_store.h"
#include "sigdata/undo_step.h"

namespace sigdata {

// Which lines of SIGSDB.CFG the last ReadConfig found longer than a location holds. Such a line is
// no location (its path stays empty): cut to kMaxPathChars it would name another file.
struct ConfigLinesTooLong {
    bool sigsDb = false;
    bool activeSig = false;
    bool emailInfo = false;
};

namespace detail {

class RecordCount;

// What the data layer remembers of a SigState between calls; each part is read and written by
// the file named beside it.

// sig_position.cpp: where one node of the list stands. The node is compared, never followed: it
// may have been released since (the position is forgotten when that happens, but a stale pointer
// is still never read).
struct NotedPosition {
    const TSigNode* node = nullptr;
    std::size_t index = 0;
    std::size_t walks = 0;  // how often the position had to be found by a walk
};

// sig_database.cpp: a database that could not be opened, reported once the user first needs it.
struct UnreadDatabase {
    std::string path;
    int code = 0;
};

// sig_pick.cpp: what CountSigs keeps for the choice (the count, and a descriptor of its own on
// the database), and the one record read for it.
struct CountedChoice {
    std::shared_ptr<RecordCount> count;
    int fd = -1;
    char chosenText[kMaxRecordChars + 1] = {};
    TSigNode chosenNode = {};
};

// rule_pick.cpp: the one record a sampled choice read.
struct SampledSig {
    char text[kMaxRecordChars + 1] = {};
    TSigNode node = {};
};

struct SigCaches {
    SigStore store;                                     // sig_store.cpp, sig_list.cpp
    NotedPosition position;                             // sig_position.cpp
    std::optional<files::FileStamp> dbStamp;            // db_stamp.cpp
    std::optional<files::FileStamp> configStamp;        // config_stamp.cpp
    UnreadDatabase unreadDb;                            // sig_database.cpp
    std::vector<UndoStep> undoSteps;                    // undo_history.cpp, newest last
    std::vector<std::function<void()>> unsavedChanges;  // list_commit.cpp, oldest first
    std::array<bool, 3> unsavedLocations{};             // location_commit.cpp
    CountedChoice counted;                              // sig_pick.cpp
    SampledSig sampled;                                 // rule_pick.cpp
};

}  // namespace detail

// The sig state of a program: the three locations, what SIGSDB.CFG held, the list and its count,
// the program's reports and options, and what the data layer remembers between calls (the store of
// the list's memory, the noted position, the stamps of the last load and save, the counted choice,
// the unsaved changes, the undo history: see detail::SigCaches). A fresh SigState is the state of a
// program that has just started; dropping it gives back everything it holds.
struct SigState {
    SigState();
    ~SigState();
    SigState(const SigState&) = delete;
    SigState& operator=(const SigState&) = delete;

    std::string SigsDbPath;
    std::string ActiveSigPath;
    std::string EmailInfoPath;
    bool ConfigFound = false;
    ConfigLinesTooLong ConfigTooLong;
    TSigNode* SigHead = nullptr;
    TSigNode* SigCurrent = nullptr;
    // A wide count: a 16-bit one would wrap above 65,535 sigs.
    std::size_t SigCount = 0;

    // How the program tells its user what happened (a Reports of the program's own, which must
    // outlive its use here), and how it differs from the other program.
    Reports& reports() const;
    void setReports(Reports* reports) { reports_ = reports; }
    SigOptions options;

    detail::SigCaches& caches() { return caches_; }
    const detail::SigCaches& caches() const { return caches_; }
    // The store of the list's memory.
    detail::SigStore& store() { return caches_.store; }

  private:
    detail::SigCaches caches_;
    Reports* reports_ = nullptr;  // none: nothing is reported
};

namespace detail {

// Drops what CountSigs kept (for FreeSigs and a choice that used it up).
void releaseCount(SigState& state) noexcept;

}  // namespace detail

}  // namespace sigdata
