#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/result_code.h"
#include "platform/files/text_file.h"

namespace wren_test {

// One whole save of `text` to `path` through the text file layer; the first failing code.
inline int save(const std::string& path, const std::string& text) {
    files::TextFile f;
    f.assign(path);
    if (int code = f.rewrite(); code != files::kOk) return code;
    if (int code = f.write(text); code != files::kOk) return code;
    return f.close();
}

// The names in a folder, sorted: what a save left beside its target.
inline std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process, with an alarm so that a hang fails instead of blocking the test;
// returns its exit status, or -signal when a signal ended it.
template <typename Body>
int inChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace wren_test
