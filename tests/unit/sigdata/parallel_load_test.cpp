#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files/file_image.h"
#include "sigdata/sig_loader.h"
#include "sigdata/sig_store.h"
#include "sigdata_fixture.h"

// The parallel load against a byte-at-a-time reader and against the one-thread scan, on seeded
// random images dense with the shapes where cutting the image could go wrong: NUL runs, 1201-byte
// records, NUL-free runs longer than a record, 26s inside records and where records begin, files
// that end inside a record.

namespace {

using sigdata::LoadSigsVariant;
using wren_test::writeBytes;

constexpr char kEnd = 26;
constexpr std::size_t kRecord = sigdata::kMaxRecordChars;

// The database as a byte-at-a-time reader stores it.
std::vector<std::string> readByteAtATime(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    auto next = [&]() -> char { return pos < bytes.size() ? bytes[pos++] : kEnd; };
    while (pos < bytes.size() && bytes[pos] != kEnd) {
        std::string text;
        for (;;) {
            const char c = next();
            if (c == '\0') break;
            text += c;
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
Image randomImage(std::uint64_t seed, std::size_t size) {
    std::mt19937_64 rng(seed);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const Shape shape = static_cast<Shape>(seed % 6);
    auto textByte = [&](bool may26) {
        char c;
        do c = static_cast<char>(1 + below(255));
        while (c == kEnd && !may26);
        return c;
    };
    auto text = [&](std::size_t n, bool may26) {
        std::string t;
        for (std::size_t i = 0; i < n; ++i) t += textByte(may26 && i > 0);
        return t;
    };
    std::string bytes;
    std::vector<std::size_t> pieceStarts;
    std::vector<std::size_t> longRunStarts;
    const std::size_t nulFreeFrom = shape == Shape::NulFreeTail ? size * 3 / 10 : size;
    while (bytes.size() < std::min(size, nulFreeFrom) && shape != Shape::NoNul) {
        pieceStarts.push_back(bytes.size());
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
            bytes += text(kRecord + 1 + below(4000), false) + '\0';
        } else {
            bytes += text(1 + below(300), true) + '\0';
        }
    }
    while (bytes.size() < size) bytes += textByte(false);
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
    if (shape == Shape::A26InsideALongRun && !longRunStarts.empty())
        endAt(longRunStarts[below(longRunStarts.size())] + kRecord);
    // Half the files end inside a record (or just after a NUL).
    if (seed & 8) bytes.resize(bytes.size() - below(2 * kRecord));
    return {bytes, shape};
}

class ParallelLoad : public wren_test::SigDataTest {
  protected:
    // The list as the fixture checks it, also that SigCurrent is its last node.
    std::vector<std::string> list() const {
        std::vector<std::string> out = texts();
        EXPECT_TRUE(sigdata::SigCurrent == nullptr || sigdata::SigCurrent->Next == nullptr);
        EXPECT_EQ(sigdata::SigCurrent == nullptr, out.empty());
        return out;
    }

    // The records of the image scanned with `threads` threads, through the store like a load.
    std::vector<std::string> scan(const std::string& bytes, unsigned threads) {
        sigdata::FreeSigs();
        writeBytes("PART.DB", bytes);
        auto image = std::make_unique<files::FileImage>();
        EXPECT_EQ(image->open("PART.DB", files::FileImage::Mode::Read), 0);
        EXPECT_EQ(image->readRest(), 0);
        const char* data = image->data();
        const std::size_t size = image->size();
        sigdata::detail::store().adoptImage(std::move(image));
        sigdata::detail::appendRecords(data, size, 0, threads);
        return list();
    }
};

TEST_F(ParallelLoad, PartsScannedAtOnceGiveTheRecordsOfOneScan) {
    for (std::uint64_t imageSeed = 1; imageSeed <= 48; ++imageSeed) {
        const Image image = randomImage(imageSeed, 64 * 1024 + imageSeed * 4099);
        SCOPED_TRACE("seed " + std::to_string(imageSeed) + ", shape " +
                     std::to_string(static_cast<int>(image.shape)) + ", " +
                     std::to_string(image.bytes.size()) + " bytes");
        const std::vector<std::string> expected = readByteAtATime(image.bytes);
        ASSERT_EQ(scan(image.bytes, 1), expected);
        for (unsigned threads : {2u, 3u, 4u, 7u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ASSERT_EQ(scan(image.bytes, threads), expected);
        }
    }
}

TEST_F(ParallelLoad, LargeDatabasesLoadAsAByteAtATimeReaderReadsThem) {
    for (std::uint64_t imageSeed = 100; imageSeed < 106; ++imageSeed) {
        const Image image =
            randomImage(imageSeed, sigdata::detail::kParallelLoadBytes + imageSeed * 1031);
        const std::vector<std::string> expected = readByteAtATime(image.bytes);
        writeBytes("SIGS.DB", image.bytes);
        sigdata::SigsDbPath = "SIGS.DB";
        for (auto variant : {LoadSigsVariant::Manager, LoadSigsVariant::CommandLine}) {
            SCOPED_TRACE("seed " + std::to_string(imageSeed) + ", shape " +
                         std::to_string(static_cast<int>(image.shape)) +
                         (variant == LoadSigsVariant::Manager ? ", manager" : ", command line"));
            sigdata::FreeSigs();
            installHooks(variant);
            ASSERT_TRUE(sigdata::LoadSigs());
            ASSERT_EQ(list(), expected);
        }
    }
    EXPECT_TRUE(events.empty() || events.back() == "Reading sigs...");
}

}  // namespace
