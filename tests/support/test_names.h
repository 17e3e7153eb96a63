#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

// Names for the cases of parameterised tests, which GoogleTest allows only letters, digits and '_'
// in. Made from the case itself, so they stay the same from build to build.
namespace wren_test {

// "Enter presses the default" -> "EnterPressesTheDefault".
inline std::string wordsName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (unsigned char c : description) {
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        wordStart = false;
    }
    return name.empty() ? "Empty" : name;
}

// Raw input bytes: letters and digits as they are, ESC as "Esc", any other byte as "_xHH".
// "\x1b[15~" -> "Esc_x5B15_x7E".
inline std::string bytesName(std::string_view bytes) {
    std::string name;
    for (unsigned char c : bytes) {
        if (std::isalnum(c)) {
            name += static_cast<char>(c);
        } else if (c == 0x1b) {
            name += "Esc";
        } else {
            char hex[6];
            std::snprintf(hex, sizeof hex, "_x%02X", c);
            name += hex;
        }
    }
    return name.empty() ? "Empty" : name;
}

}  // namespace wren_test
