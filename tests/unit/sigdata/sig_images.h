/*
 * Supplies database images for testing readers, along with a slow, plain reader whose result
 * counts as the right one. Random images come from a seed, so a failing one can be built again
 * from its seed and size, and crafted ones cover the edges by hand. All of them turn on the same
 * rules: a record ends at a NUL or when it is full, and a 26 ends the database only where a record
 * would begin.
 */
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sigdata/state.h"

// Databases as bytes, and how a byte-at-a-time reader reads them: the reference that every faster
// reader is held to.

namespace wren_test {

constexpr char kEnd = 26;
constexpr std::size_t kRecord = sigdata::kMaxRecordChars;

// The database as a byte-at-a-time reader stores it.
inline std::vector<std::string> readByteAtATime(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    auto next = [&]() -> char { return pos < bytes.size() ? bytes[pos++] : kEnd; };
    // A 26 is looked for only here, between records; inside a record it is stored like any other
    // character.
    while (pos < bytes.size() && bytes[pos] != kEnd) {
        std::string text;
        for (;;) {
            const char c = next();
            if (c == '\0') break;
            text += c;
            // The record is full and ends without taking a NUL. If a NUL does follow, it starts
            // the next record and gives an empty one.
            if (text.size() == kRecord) break;
        }
        out.push_back(text);
    }
    return out;
}

enum class Shape { Plain, One26AtAStart, Many26sAtStarts, A26InsideALongRun, NulFreeTail, NoNul };

struct Image {
    std::string bytes;
    Shape shape;
};

// Every piece begins where a record begins; 26s go only where the shape asks for them (and inside
// short texts, where they are characters).
inline Image randomImage(std::uint64_t seed, std::size_t size) {
    std::mt19937_64 rng(seed);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    // Six is the number of shapes; a seventh needs a new divisor here or it will never be chosen.
    const Shape shape = static_cast<Shape>(seed % 6);
    // Gives a byte from 1 to 255, never NUL, and draws again if a 26 is not wanted.
    auto textByte = [&](bool may26) {
        char c;
        do c = static_cast<char>(1 + below(255));
        while (c == kEnd && !may26);
        return c;
    };
    auto text = [&](std::size_t n, bool may26) {
        std::string t;
        // The first byte is never 26, since it stands where a record begins and would end the
        // database there.
        for (std::size_t i = 0; i < n; ++i) t += textByte(may26 && i > 0);
        return t;
    };
    std::string bytes;
    std::vector<std::size_t> pieceStarts;
    std::vector<std::size_t> longRunStarts;
    // For NulFreeTail the pieces stop after about three tenths, for instance 300 of 1000 bytes;
    // the fill loop below supplies the rest without a NUL.
    const std::size_t nulFreeFrom = shape == Shape::NulFreeTail ? size * 3 / 10 : size;
    while (bytes.size() < std::min(size, nulFreeFrom) && shape != Shape::NoNul) {
        pieceStarts.push_back(bytes.size());
        // Of 20 equally likely values, 6 give a short record, 4 a long one, 2 a row of NULs, 2 a
        // full record, 1 a run longer than a record and 5 a middling one.
        const std::size_t kind = below(20);
        if (kind < 6) {
            bytes += text(below(41), true) + '\0';
        } else if (kind < 10) {
            bytes += text(41 + below(kRecord - 41), true) + '\0';
        } else if (kind < 12) {
            bytes += std::string(1 + below(30), '\0');
        } else if (kind < 14) {
            bytes += text(kRecord, false);  // a record without its NUL
        } else if (kind < 15) {
            longRunStarts.push_back(bytes.size());
            // No 26s here: the run is cut into records every kRecord bytes, so a chance 26 could
            // fall on a beginning and end the database unasked.
            bytes += text(kRecord + 1 + below(4000), false) + '\0';
        } else {
            bytes += text(1 + below(300), true) + '\0';
        }
    }
    while (bytes.size() < size) bytes += textByte(false);
    // The last piece may have run past `size`. The starts noted are all below it, but a long run's
    // second record may lie beyond the cut, which is why endAt checks its index.
    bytes.resize(size);

    auto endAt = [&](std::size_t at) {
        if (at < bytes.size()) bytes[at] = kEnd;
    };
    if (!pieceStarts.empty()) {
        if (shape == Shape::One26AtAStart) endAt(pieceStarts[below(pieceStarts.size())]);
        if (shape == Shape::Many26sAtStarts)
            for (int i = 0; i < 4; ++i)
                endAt(pieceStarts[pieceStarts.size() / 2 + below(pieceStarts.size() / 2)]);
    }
    // The run's first record is full after kRecord bytes, so this 26 stands exactly where the
    // second begins. An image that drew no long run gets none.
    if (shape == Shape::A26InsideALongRun && !longRunStarts.empty())
        endAt(longRunStarts[below(longRunStarts.size())] + kRecord);
    // Half the files end inside a record (or just after a NUL).
    if (seed & 8) bytes.resize(bytes.size() - below(2 * kRecord));
    return {bytes, shape};
}

inline std::string run(char c, std::size_t n) {
    return std::string(n, c);
}

struct Crafted {
    const char* name;
    std::string bytes;
};

// count records of `length` letters, each with its NUL.
inline std::string records(std::size_t count, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += run(static_cast<char>('a' + i % 26), length) + '\0';
    return out;
}

// The shapes where the reading rules are easy to get wrong.
inline const std::vector<Crafted>& craftedDatabases() {
    using namespace std::string_literals;
    // The s suffix keeps NULs inside a literal, where a plain char pointer would stop at the
    // first. Literals are split after \x1a because a following A or B would be read as part of the
    // hex escape. With kRecord at 1201, "1201 then its NUL" reads as the long record, an empty one
    // and "C".
    static const std::vector<Crafted> all = {
        {"empty", ""},
        {"only NULs", "\0\0\0\0"s},
        {"26 first",
         "\x1a"
         "A\0B\0"s},
        {"26 after a NUL",
         "A\0\x1a"
         "B\0"s},
        {"26 inside a record",
         "A\x1a"
         "B\0C\0"s},
        {"26 after the second record", "AB\0CD\0\x1a\0\0"s},
        {"record of 1200", run('a', 1200) + "\0B\0"s},
        {"record of 1201", run('a', 1201) + "B\0"s},
        {"record of 1202", run('a', 1202) + "\0"s},
        {"1201 then its NUL", run('a', 1201) + "\0C\0"s},
        {"26 after a record of 1201", run('a', 1201) + "\x1a"
                                                       "B\0"s},
        {"1201 and the end", run('a', 1201)},
        {"a run of 3000", "A\0"s + run('x', 3000) + "\0Z\0"s},
        {"no final NUL", "A\0XY"s},
        {"ends inside a long record", "A\0"s + run('x', 700)},
        {"one record, no NUL", "Hello"s},
        {"26 at the end", "A\0B\0\x1a"s},
        {"26 at a start between 3000 bytes of records on either side",
         records(30, 99) + "\x1a"s + records(30, 99)},
    };
    return all;
}

}  // namespace wren_test
