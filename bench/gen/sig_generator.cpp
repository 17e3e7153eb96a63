#include "bench/gen/sig_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace bench {
namespace {

constexpr std::array<std::string_view, 48> kWords = {
    "the",      "of",     "and",      "a",       "to",      "in",       "is",     "you",
    "that",     "it",     "he",       "was",     "for",     "on",       "are",    "as",
    "with",     "his",    "they",     "at",      "be",      "this",     "have",   "from",
    "or",       "one",    "had",      "by",      "word",    "but",      "not",    "what",
    "all",      "were",   "when",     "we",      "there",   "can",      "wisdom", "nothing",
    "patience", "always", "tomorrow", "machine", "silence", "question", "friend", "river",
};

// Two-, three- and four-byte sequences.
constexpr std::array<std::string_view, 10> kUtf8Words = {
    "café", "naïve", "Grüße", "señor", "Ελλάδα", "Москва", "日本語", "—", "€10", "déjà",
};

constexpr std::string_view kFill = "etcetera";
constexpr double kMeanAboveMin = 188.8;  // gives a mean length of about 206 after the cut at 1200
constexpr std::size_t kLineWidth = 64;

}  // namespace

SigGenerator::SigGenerator(std::uint64_t seed) : state_(seed) {}

// splitmix64: small, fast, and the same everywhere.
std::uint64_t SigGenerator::nextRandom() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t SigGenerator::below(std::uint64_t bound) {
    return nextRandom() % bound;  // the bias is far below anything a benchmark can see
}

// An exponential tail above the minimum, drawn again when it passes the maximum.
std::size_t SigGenerator::drawLength() {
    for (;;) {
        const double u = (static_cast<double>(nextRandom() >> 11) + 0.5) * 0x1.0p-53;
        const double length = kMinSigBytes + std::floor(-kMeanAboveMin * std::log(u));
        if (length <= kMaxSigBytes) return static_cast<std::size_t>(length);
    }
}

std::string SigGenerator::next() {
    const std::size_t length = drawLength();
    const bool multiLine = below(3) == 0;
    const bool utf8 = below(10) == 0;
    std::string text;
    text.reserve(length);
    // Short sigs get short lines, so that every multi-line sig has at least one break.
    const std::size_t width = std::min(kLineWidth, length / 2);
    std::size_t column = 0;
    while (text.size() < length) {
        const std::string_view word = utf8 && below(6) == 0 ? kUtf8Words[below(kUtf8Words.size())]
                                                            : kWords[below(kWords.size())];
        std::string_view gap = text.empty() ? "" : " ";
        if (multiLine && !text.empty() && column + 1 + word.size() > width) gap = "\r\n";
        const std::size_t room = length - text.size();
        if (gap.size() + word.size() <= room) {
            text += gap;
            text += word;
            column = gap == "\r\n" ? word.size() : column + gap.size() + word.size();
            continue;
        }
        // The last few bytes: plain letters, so no UTF-8 sequence and no CR LF is cut in two.
        if (room > 1 && !text.empty()) {
            text += ' ';
            column += 1;
        }
        while (text.size() < length) text += kFill[text.size() % kFill.size()];
    }
    return text;
}

}  // namespace bench
