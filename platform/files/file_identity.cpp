#include "platform/files/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files/sys_calls.h"

namespace files {
namespace {

enum class Known { Yes, NoSuchPath, Unknown };

struct Identity {
    Known known = Known::Unknown;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // set only for a file that is not there: the name in its folder
};

bool missing(int err) {
    return err == ENOENT || err == ENOTDIR;
}

Identity identify(const std::string& path) {
    struct stat st {};
    if (sysCalls().stat(path.c_str(), &st) == 0) return {Known::Yes, st.st_dev, st.st_ino, {}};
    if (!missing(errno)) return {};
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    if (sysCalls().stat(dir.c_str(), &st) != 0) {
        Identity none;
        none.known = missing(errno) ? Known::NoSuchPath : Known::Unknown;
        return none;
    }
    return {Known::Yes, st.st_dev, st.st_ino,
            slash == std::string::npos ? path : path.substr(slash + 1)};
}

}  // namespace

bool mayBeSameFile(const std::string& written, const std::string& other) {
    if (written.empty() || other.empty()) return false;
    if (written == other) return true;
    const Identity x = identify(written);
    if (x.known == Known::Unknown) return true;
    const Identity y = identify(other);
    return x.known == Known::Yes && y.known == Known::Yes && x.device == y.device &&
           x.inode == y.inode && x.name == y.name;
}

}  // namespace files
