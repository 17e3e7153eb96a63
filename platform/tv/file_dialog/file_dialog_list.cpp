/*
 * Holds the directory entries behind a list viewer and passes focus moves and choices on to the
 * dialog's callbacks.
 */
#include "tv/file_dialog/file_dialog_list.h"

namespace tv {

TFileList::TFileList(const TRect& bounds) : TListViewer(bounds) {}

std::string TFileList::GetText(int item) {
    return item >= 0 && item < static_cast<int>(entries_.size()) ? entryLabel(entries_[item])
                                                                 : std::string();
}

void TFileList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    // The Range test keeps an empty list from reporting item 0.
    if (!quiet_ && OnFocus && Focused < Range) OnFocus(Focused);
}

void TFileList::SelectItem(int item) {
    if (OnSelect && item >= 0 && item < Range) OnSelect(item);
}

void TFileList::NewList(std::vector<DirEntry> entries) {
    entries_ = std::move(entries);
    // Silences OnFocus while the range is reset, so that loading a list does not rewrite the name
    // line.
    quiet_ = true;
    Focused = 0;
    TopItem = 0;
    SetRange(static_cast<int>(entries_.size()));
    quiet_ = false;
    DrawView();
}

// The pointer is valid until the next NewList; an empty list gives null.
const DirEntry* TFileList::FocusedEntry() const {
    return Focused >= 0 && Focused < static_cast<int>(entries_.size()) ? &entries_[Focused]
                                                                       : nullptr;
}

}  // namespace tv
