#pragma once

#include <sstream>
#include <string>
#include <vector>

// What wrenpick writes to its console, as its user reads it, and the lines tests compare it by.

namespace wren_test {

// wrenpick's first line: the version line and its maker.
inline const std::string kBanner = "Wrenlist ver 1.3 - 19APR97 (c) Wren";
// wrenpick's console on a run that writes the active sig file.
inline const std::vector<std::string> kPickedLines = {
    kBanner, "Reading sigs...", "Writing random chosen sig...", "Finished writing sig file."};

// The lines of a text as getline reads them: a last line without its end is kept, a CR stays.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace wren_test
