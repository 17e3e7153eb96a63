/*
 * Makes a uniquely named directory for a test and fills it through paths relative to its root. The
 * destructor deletes the tree and ignores errors, since it must not throw.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tv::testing {

// A directory tree under the system's temporary folder, removed again by the destructor.
class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvx-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        // An empty root_, left by a failed mkdtemp, makes canonical() throw, so no object exists
        // without a directory.
        root_ = std::filesystem::canonical(root_).string();
    }
    ~TempTree() {
        std::error_code ignored;
        // A test may have taken permissions from the root itself; remove_all needs them to list
        // and delete its entries.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // The parent folder must exist already, so call dir() first for nested files; an existing file
    // is overwritten.
    void file(const std::string& relative, const std::string& bytes = {}) const {
        std::ofstream(path(relative), std::ios::binary) << bytes;
    }
    void dir(const std::string& relative) const {
        std::filesystem::create_directories(path(relative));
    }

  private:
    std::string root_;
};

}  // namespace tv::testing
