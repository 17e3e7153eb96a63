/*
 * Converts between key codes and characters through tables indexed by letter and digit, with 0
 * meaning no match.
 */
#include "tv/core/key_codes.h"

#include <cctype>

namespace tv {
namespace {

// Alt+A .. Alt+Z in letter order.
constexpr std::uint16_t kAltLetters[26] = {
    kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG, kbAltH, kbAltI,
    kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN, kbAltO, kbAltP, kbAltQ, kbAltR,
    kbAltS, kbAltT, kbAltU, kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ,
};

// Alt+0 .. Alt+9.
constexpr std::uint16_t kAltDigits[10] = {kbAlt0, kbAlt1, kbAlt2, kbAlt3, kbAlt4,
                                          kbAlt5, kbAlt6, kbAlt7, kbAlt8, kbAlt9};

}  // namespace

// The cast to unsigned char keeps toupper defined for negative char values. For 'q' the index is
// 'Q' - 'A' = 16, which holds kbAltQ.
std::uint16_t GetAltCode(char ch) {
    const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(ch)));
    if (c >= 'A' && c <= 'Z') return kAltLetters[c - 'A'];
    if (c >= '0' && c <= '9') return kAltDigits[c - '0'];
    return 0;
}

// Searches the tables because the Alt letter codes do not follow alphabetical order.
char GetAltChar(std::uint16_t keyCode) {
    if (keyCode == 0) return 0;
    for (int i = 0; i < 26; ++i) {
        if (kAltLetters[i] == keyCode) return static_cast<char>('A' + i);
    }
    for (int i = 0; i < 10; ++i) {
        if (kAltDigits[i] == keyCode) return static_cast<char>('0' + i);
    }
    return 0;
}

// The range test comes before the narrowing cast, so kbEsc (0x011B) gives 0 instead of its low
// byte.
char GetCharCode(std::uint16_t keyCode) {
    if (keyCode < 0x20 || keyCode > 0x7E) return 0;
    return static_cast<char>(std::toupper(static_cast<int>(keyCode)));
}

}  // namespace tv
