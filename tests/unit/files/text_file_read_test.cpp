#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/result_code.h"
#include "platform/files/text_file.h"
#include "support/sys_call_faults.h"
#include "support/temp_dir.h"

namespace {

using wren_test::escaped;

struct LinesCase {
    std::string bytes;
    std::size_t maxChars;
    std::vector<std::string> lines;  // read while the text has not ended
};

std::vector<std::string> readAllLines(const std::string& path, std::size_t maxChars) {
    files::TextFile f;
    f.assign(path);
    EXPECT_EQ(f.reset(), files::kOk);
    std::vector<std::string> lines;
    for (int guard = 0; guard < 100; ++guard) {
        bool end = false;
        EXPECT_EQ(f.atEnd(end), files::kOk);
        if (end) break;
        std::string line;
        EXPECT_EQ(f.readLine(line, maxChars), files::kOk);
        lines.push_back(line);
    }
    EXPECT_EQ(f.close(), files::kOk);
    return lines;
}

TEST(TextFileReading, LinesFollowTheReadingRules) {
    const std::string x100(100, 'x');
    const std::string x79(79, 'x');
    const std::string y200(200, 'y');
    const std::vector<LinesCase> cases = {
        {"", 79, {}},
        {"\r\n", 79, {""}},
        {"A\r\nB\r\nC\r\n", 79, {"A", "B", "C"}},
        {"A\r\nB", 79, {"A", "B"}},        // a last line without a line end counts
        // Unix line ends: a lone LF ends a line as CR LF and a lone CR do.
        {"A\nB\nC\n", 79, {"A", "B", "C"}},
        {"A\nB", 79, {"A", "B"}},
        {"A\n\nB\n", 79, {"A", "", "B"}},
        {"A\n\rB", 79, {"A", "", "B"}},  // LF CR is two line ends
        {"A\rB\nC\r\nD", 79, {"A", "B", "C", "D"}},
        {x100 + "\nB\n", 79, {x79, "B"}},  // the rest of a long line ends at its LF
        {"A\rB\r", 79, {"A", "B"}},        // CR alone ends a line
        {"A\r\n\r\nB", 79, {"A", "", "B"}},
        {"A\r\r\nB", 79, {"A", "", "B"}},  // only an LF directly after the CR belongs to it
        {"A\r\n\nB", 79, {"A", "", "B"}},
        {"AB\x1a"
         "CD\r\n",
         79,
         {"AB"}},  // 26 ends the text
        {"A\r\n\x1a\r\nB\r\n", 79, {"A"}},
        {x100 + "\r\nB\r\n", 79, {x79, "B"}},  // the rest of a long line is passed over
        {x79 + "\r\nB", 79, {x79, "B"}},
        {x79 + "z\x1a"
               "B",
         79,
         {x79}},  // passing over stops in front of a 26
        {y200 + "\r\nnext\r\n", 160, {std::string(160, 'y'), "next"}},
        {"\x1a", 79, {}},
        // A line that runs on past 4 KiB without its CR ends the text; below that it is a line.
        {std::string(4000, 'x') + "\r\nB\r\n", 79, {x79, "B"}},
        {std::string(5000, 'x') + "\r\nB\r\n", 79, {x79}},
        {std::string(5000, 'x') + "\nB\n", 79, {x79}},
        {"A\r\n" + std::string(300000, '\0') + "\r\nB", 160, {"A", std::string(160, '\0')}},
    };
    wren_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE("bytes: " + escaped(c.bytes));
        wren_test::writeBytes(dir.file("t"), c.bytes);
        EXPECT_EQ(readAllLines(dir.file("t"), c.maxChars), c.lines);
    }
}

// Bytes that never end (a device, a FIFO whose writer never sends a CR): a line is read and the
// text ends, within a bounded number of reads.
TEST(TextFileReading, AnEndlessInputEndsItsTextAfterOneLongLine) {
    wren_test::SysCallFaults faults;
    files::TextFile f;
    f.assign("/dev/zero");
    ASSERT_EQ(f.reset(), files::kOk);
    std::string line;
    EXPECT_EQ(f.readLine(line, 79), files::kOk);
    EXPECT_EQ(line, std::string(79, '\0'));
    bool end = false;
    EXPECT_EQ(f.atEnd(end), files::kOk);
    EXPECT_TRUE(end);
    char c = 0;
    EXPECT_EQ(f.readByte(c), files::kOk);
    EXPECT_EQ(c, files::kEndOfText);
    EXPECT_LE(faults.reads, 2);
}

TEST(TextFileReading, BytesPastTheEndAreTwentySixWithoutError) {
    wren_test::TempDir dir;
    wren_test::writeBytes(dir.file("t"), std::string("A\x1a"
                                                     "B",
                                                     3));
    files::TextFile f;
    f.assign(dir.file("t"));
    ASSERT_EQ(f.reset(), files::kOk);
    std::string got;
    for (int i = 0; i < 5; ++i) {
        char c = 0;
        EXPECT_EQ(f.readByte(c), files::kOk);
        got.push_back(c);
    }
    // A 26 in the file is returned and passed over like any other byte.
    EXPECT_EQ(escaped(got), escaped(std::string("A\x1a"
                                                "B\x1a\x1a",
                                                5)));
    bool end = false;
    EXPECT_EQ(f.atEnd(end), files::kOk);
    EXPECT_TRUE(end);
}

TEST(TextFileReading, EndOfTextIsSeenInFrontOfA26) {
    wren_test::TempDir dir;
    wren_test::writeBytes(dir.file("t"), "A\x1a");
    files::TextFile f;
    f.assign(dir.file("t"));
    ASSERT_EQ(f.reset(), files::kOk);
    bool end = true;
    EXPECT_EQ(f.atEnd(end), files::kOk);
    EXPECT_FALSE(end);
    char c = 0;
    EXPECT_EQ(f.readByte(c), files::kOk);
    EXPECT_EQ(f.atEnd(end), files::kOk);
    EXPECT_TRUE(end);
    std::string line = "old";
    EXPECT_EQ(f.readLine(line, 79), files::kOk);
    EXPECT_EQ(line, "");
}

TEST(TextFileReading, OpenFailuresGiveTheirCodes) {
    wren_test::TempDir dir;
    files::TextFile f;
    EXPECT_EQ(f.reset(), files::kFileNotAssigned);
    f.assign(dir.file("missing"));
    EXPECT_EQ(f.reset(), files::kFileNotFound);
    f.assign(dir.file("no-dir/missing"));
    EXPECT_EQ(f.reset(), files::kPathNotFound);
    f.assign(dir.path().string());
    EXPECT_EQ(f.reset(), files::kAccessDenied);  // a directory fails at the open, not at the read
    bool end = false;
    char c = 0;
    std::string line;
    EXPECT_EQ(f.atEnd(end), files::kFileNotOpen);
    EXPECT_EQ(f.readByte(c), files::kFileNotOpen);
    EXPECT_EQ(f.readLine(line, 79), files::kFileNotOpen);
}

TEST(TextFileReading, ReadsAreBufferedAndErrorsReported) {
    wren_test::TempDir dir;
    wren_test::writeBytes(dir.file("t"), std::string(100000, 'a'));
    wren_test::SysCallFaults faults;
    files::TextFile f;
    f.assign(dir.file("t"));
    ASSERT_EQ(f.reset(), files::kOk);
    char c = 0;
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(f.readByte(c), files::kOk);
    EXPECT_LE(faults.reads, 10);

    faults.readFailsAt = faults.reads + 1;
    ASSERT_EQ(f.reset(), files::kOk);
    EXPECT_EQ(f.readByte(c), files::kDiskReadError);
    EXPECT_EQ(c, files::kEndOfText);
    bool end = false;
    EXPECT_EQ(f.atEnd(end), files::kDiskReadError);
}

}  // namespace
