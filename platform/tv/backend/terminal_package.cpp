/*
 * Finds out whether a Debian package is installed by running dpkg-query, and words the advice for
 * a terminal type without a description. The advice looks in the short table first, then asks the
 * installed callback about ncurses-term, and only when that package is present points to apt-file.
 */
#include "tv/backend/terminal_package.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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
    // dpkg-query, as dpkg's database is for dpkg alone; its first letters "ii" mean installed.
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child program; the copy that adddup2 makes as
    // its standard output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string format = "-f=${db:Status-Abbrev}";
    std::string name = package;
    char program[] = "dpkg-query";
    char show[] = "-W";
    char* argv[] = {program, show, format.data(), name.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or read would never see the end of the
    // output.
    close(out[1]);
    std::string status;
    char buffer[64];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            status.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    int wait = 0;
    // Reaps the child, so that it does not stay a zombie, and gets its exit status; an
    // interrupting signal only restarts the wait.
    if (spawned == 0) {
        while (waitpid(pid, &wait, 0) < 0 && errno == EINTR) {
        }
    }
    return spawned == 0 && WIFEXITED(wait) && WEXITSTATUS(wait) == 0 && status.rfind("ii", 0) == 0;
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
    // The database keeps a description under the first letter of its name: vt220 gives v/vt220. An
    // empty name has no first letter and is left as it is.
    const std::string file = name.empty() ? name : std::string(1, name[0]) + "/" + name;
    return fallback + "; no package installed here describes it (apt-file search "
                      "terminfo/" + file + " names the package that does)";
}

}  // namespace tv
