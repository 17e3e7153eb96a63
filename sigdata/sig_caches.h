#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_stamp.h"
#include "platform/files/result_code.h"
#include "sigdata/list_commit.h"
#include "sigdata/record_count.h"
#include "sigdata/sig_store.h"
#include "sigdata/state.h"
#include "sigdata/undo_history.h"

// What the data layer remembers of a SigState between calls. Only the data layer's own files
// include this; each part is read and written by the file named beside it.

namespace sigdata::detail {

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
    int code = files::kOk;
};

// sig_pick.cpp: what CountSigs keeps for the choice (the count, and a descriptor of its own on
// the database), and the one record read for it.
struct CountedChoice {
    CountedChoice() = default;
    ~CountedChoice() { release(); }
    CountedChoice(const CountedChoice&) = delete;
    CountedChoice& operator=(const CountedChoice&) = delete;
    void release() noexcept;

    std::unique_ptr<RecordCount> count;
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
    SigStore store;                               // sig_store.cpp, sig_list.cpp
    NotedPosition position;                       // sig_position.cpp
    std::optional<files::FileStamp> dbStamp;      // db_stamp.cpp
    std::optional<files::FileStamp> configStamp;  // config_stamp.cpp
    UnreadDatabase unreadDb;                      // sig_database.cpp
    std::vector<UndoStep> undoSteps;              // undo_history.cpp, newest last
    std::vector<RedoByText> unsavedChanges;       // list_commit.cpp
    std::array<bool, 3> unsavedLocations{};       // location_commit.cpp
    CountedChoice counted;                        // sig_pick.cpp
    SampledSig sampled;                           // rule_pick.cpp
};

inline SigCaches& caches() {
    return sigState().caches();
}

}  // namespace sigdata::detail
