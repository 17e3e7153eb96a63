/*
 * Asks for the search text in a modal dialog built anew for each call. The text travels both ways
 * through one character record owned by AskFindText, which outlives the dialog that executeDialog
 * deletes.
 */
#include "manager/find_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "manager/command_context.h"
#include "manager/history_ids.h"
#include "manager/messages.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/history.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/label.h"

namespace wrenlist {

using namespace tv;

namespace {

constexpr int kWidth = 50;
constexpr int kHeight = 8;

TDialog* newFindDialog() {
    auto* dialog = new TDialog(TRect(0, 0, kWidth, kHeight), kFindTitle);
    dialog->Options |= ofCentered;
    auto* line = new TInputLine(TRect(3, 3, 44, 4), kFindTextMaxLen);
    dialog->Insert(line);
    dialog->Insert(new TLabel(TRect(2, 2, 3 + CStrLen(kFindLabel), 3), kFindLabel, line));
    dialog->Insert(new THistory(TRect(44, 3, 47, 4), line, kFindHistoryId));
    dialog->Insert(new TButton(TRect(13, 5, 23, 7), "O~K~", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(26, 5, 36, 7), "Cancel", cmCancel, bfNormal));
    // Selected after the inserts, so that typing starts in the line and not on a button.
    line->Select();
    return dialog;
}

}  // namespace

std::optional<std::string> AskFindText(const CommandContext& context, std::string_view initial) {
    // The input line's data record: the text, NUL-terminated.
    std::vector<char> record(kFindTextMaxLen + 1, '\0');
    // A longer text is cut: of 300 bytes 255 are copied, and the record's last byte stays NUL.
    std::memcpy(record.data(), initial.data(),
                std::min<std::size_t>(initial.size(), kFindTextMaxLen));
    if (context.executeDialog(newFindDialog(), record.data()) == cmCancel) return std::nullopt;
    // OK on an empty line gives an empty string, which callers must tell from nothing.
    return std::string(record.data());
}

}  // namespace wrenlist
