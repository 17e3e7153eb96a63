#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace wren_test {

namespace fs = std::filesystem;

// Built programs, from the build (see CMakeLists.txt).
inline const std::string kWrenpick = WREN_FAULT_WRENPICK;
inline const std::string kWrenpickDynamic = WREN_FAULT_WRENPICK_DYNAMIC;  // for the preloaded shim
inline const std::string kSaveDriver = WREN_FAULT_SAVE_DRIVER;
inline const std::string kShim = WREN_FAULT_SHIM;
inline const std::string kHeadlessWrenlist = WREN_FAULT_HEADLESS_WRENLIST;

// The active sig file a case starts from, and the record the save driver's "add" appends.
inline const std::string kOldActive = "-- \r\nThe old sig\r\n\r\nold info\r\n";
inline const std::string kAddedRecord = std::string("New sig, added by the driver\r\n") + '\0';

#ifdef WREN_FAULT_SANITIZED
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// The long forms (hundreds of kills, bigger loops) run only when WREN_LONG_TESTS=1.
inline bool longTests() {
    const char* v = std::getenv("WREN_LONG_TESTS");
    return v && std::string(v) == "1";
}

// The whole file in one read (the databases here are megabytes); nothing when it cannot be read.
inline std::optional<std::string> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    return bytes;
}

// Whether a command is on the PATH (tests that need one skip without it).
inline bool haveCommand(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Temporary files of the atomic writer left in dir: each one is debris of a failed or killed save.
inline std::vector<std::string> debris(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".wren-tmp-") != std::string::npos) names.push_back(name);
    }
    return names;
}

// A figure for the reliability note: printed, and appended to $WREN_FIGURES_FILE when set.
inline void recordFigure(const std::string& line) {
    std::cout << "[figure] " << line << std::endl;
    if (const char* file = std::getenv("WREN_FIGURES_FILE"); file && *file) {
        std::ofstream out(file, std::ios::app);
        out << line << '\n';
    }
}

}  // namespace wren_test
