#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tv/file_dialog/dir_listing.h"
#include "tv/widgets/list_viewer.h"

// The file dialog's list of directory entries ("name/" for directories). It tells the dialog
// when the user moves to an entry and when one is chosen (Enter, double click).

namespace tv {

class TFileList : public TListViewer {
  public:
    explicit TFileList(const TRect& bounds);

    std::string GetText(int item) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;

    // Shows entries from the first one; no focus report for that.
    void NewList(std::vector<DirEntry> entries);
    const std::vector<DirEntry>& Entries() const { return entries_; }
    const DirEntry* FocusedEntry() const;

    std::function<void(int item)> OnFocus;   // the user moved to item
    std::function<void(int item)> OnSelect;  // the user chose item

  private:
    std::vector<DirEntry> entries_;
    bool quiet_ = false;
};

}  // namespace tv
