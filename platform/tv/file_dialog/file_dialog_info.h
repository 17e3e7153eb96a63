#pragma once

#include <string>

#include "tv/core/view.h"
#include "tv/file_dialog/dir_listing.h"

// Two rows under the file dialog's list: the directory with the wildcard, and the focused
// entry's name, size (or "Directory") and time of its last change.

namespace tv {

class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);

    void Draw() override;
    void Update(const std::string& directory, const std::string& wildcard, const DirEntry* entry);

    // The rows as drawn, for a width; the date is local time.
    static std::string PathRow(const std::string& directory, const std::string& wildcard,
                               int width);
    static std::string EntryRow(const DirEntry& entry, int width);

  private:
    std::string directory_;
    std::string wildcard_;
    DirEntry entry_;
    bool hasEntry_ = false;
};

}  // namespace tv
