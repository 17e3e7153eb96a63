#pragma once

#include <string>
#include <string_view>

namespace tv {

// What a name typed into the file dialog's name line asks for.
struct TypedName {
    enum class Kind {
        showDirectory,  // list directory with wildcard (a directory, a wildcard, or nothing typed)
        chooseFile,     // end the dialog with path (the file may not exist yet)
        badDirectory,   // the directory part does not exist or is not a directory
    };
    Kind kind = Kind::showDirectory;
    std::string directory;
    std::string wildcard;
    std::string path;
};

// Interprets typed (blanks around it ignored) relative to the dialog's current directory and
// wildcard. Looks at the file system to tell directories from files.
TypedName interpretTypedName(std::string_view typed, const std::string& currentDirectory,
                             const std::string& currentWildcard);

}  // namespace tv
