#pragma once

// The history lists of wrenlist's dialogs: what was typed or chosen in them before. One number a
// list, all here, so that no two lists share one by accident.

namespace wrenlist {

inline constexpr int kLocationHistoryId = 1;  // the three location dialogs share one list
inline constexpr int kFindHistoryId = 2;      // texts searched for
inline constexpr int kImportHistoryId = 3;    // files imported from
inline constexpr int kExportHistoryId = 4;    // files exported to

}  // namespace wrenlist
