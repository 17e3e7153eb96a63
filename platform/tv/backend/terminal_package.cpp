#include "tv/backend/terminal_package.h"

#include <unistd.h>

namespace tv {

namespace {

// Terminal types whose descriptions Debian ships with the terminal program instead of in
// ncurses-term, which holds nearly all the others that ncurses-base lacks.
struct OwnPackage {
    const char* type;
    const char* package;
};
constexpr OwnPackage kOwnPackages[] = {
    {"xterm-kitty", "kitty-terminfo"},
    {"foot", "foot-terminfo"},
    {"foot-direct", "foot-terminfo"},
};

constexpr const char* kLessCommonTypes = "ncurses-term";

}  // namespace

bool DebianPackageInstalled(const std::string& package) {
    // Packages of every architecture and of one ("name:amd64") have lists of these two forms.
    const std::string info = "/var/lib/dpkg/info/" + package;
    if (access((info + ".list").c_str(), F_OK) == 0) return true;
#if defined(__x86_64__)
    return access((info + ":amd64.list").c_str(), F_OK) == 0;
#else
    return false;
#endif
}

std::string UnknownTerminalAdvice(const std::string& name, const PackageInstalled& installed) {
    const std::string fallback = "set TERM to a type this machine knows (for example "
                                 "TERM=xterm-256color)";
    for (const OwnPackage& own : kOwnPackages) {
        if (name == own.type) {
            return "install " + std::string(own.package) + ", which holds its description, or " +
                   fallback;
        }
    }
    if (!installed(kLessCommonTypes)) {
        return fallback + ", or install " + kLessCommonTypes +
               ", which holds the descriptions of the less common types";
    }
    const std::string file = name.empty() ? name : std::string(1, name[0]) + "/" + name;
    return fallback + "; no package installed here describes it (apt-file search "
                      "terminfo/" + file + " names the package that does)";
}

}  // namespace tv
