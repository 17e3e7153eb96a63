#include "platform/files/file_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/result_code.h"
#include "support/sys_call_faults.h"
#include "support/temp_dir.h"

namespace {

using Mode = files::FileImage::Mode;

std::string contents(const files::FileImage& image) {
    return std::string(image.data() ? image.data() : "", image.size());
}

TEST(FileImage, BothModesHoldTheWholeFile) {
    wren_test::TempDir dir;
    std::string big;
    for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>(i * 7));
    for (const std::string& bytes : {std::string(), std::string("A\0B", 3), big}) {
        wren_test::writeBytes(dir.file("db"), bytes);
        for (Mode mode : {Mode::Read, Mode::MapWhenPossible}) {
            SCOPED_TRACE(std::to_string(bytes.size()) + (mode == Mode::Read ? " read" : " map"));
            files::FileImage image;
            ASSERT_EQ(image.open(dir.file("db"), mode), files::kOk);
            ASSERT_EQ(image.readRest(), files::kOk);
            EXPECT_EQ(image.close(), files::kOk);
            EXPECT_EQ(contents(image), bytes);
            EXPECT_EQ(image.mapped(), mode == Mode::MapWhenPossible && !bytes.empty());
        }
    }
}

TEST(FileImage, ReadsNonRegularFilesToTheirEnd) {
    files::FileImage image;
    ASSERT_EQ(image.open("/dev/null", Mode::MapWhenPossible), files::kOk);
    ASSERT_EQ(image.readRest(), files::kOk);
    EXPECT_EQ(image.size(), 0u);
    EXPECT_FALSE(image.mapped());
}

TEST(FileImage, OpenFailuresGiveTheirCodes) {
    wren_test::TempDir dir;
    files::FileImage image;
    EXPECT_EQ(image.open(dir.file("missing"), Mode::Read), files::kFileNotFound);
    EXPECT_EQ(image.open(dir.file("gone/missing"), Mode::Read), files::kPathNotFound);
    EXPECT_EQ(image.open(dir.path().string(), Mode::MapWhenPossible), files::kAccessDenied);
    EXPECT_EQ(image.open("", Mode::Read), files::kFileNotAssigned);
    EXPECT_EQ(image.readRest(), files::kFileNotOpen);
}

TEST(FileImage, AReadErrorKeepsWhatWasReadAndCanBeRetried) {
    wren_test::TempDir dir;
    wren_test::writeBytes(dir.file("db"), "0123456789");
    wren_test::SysCallFaults faults;
    faults.readLimit = 4;
    faults.readFailsAt = 2;
    faults.readFailsOnce = true;
    files::FileImage image;
    ASSERT_EQ(image.open(dir.file("db"), Mode::Read), files::kOk);
    EXPECT_EQ(image.readRest(), files::kDiskReadError);
    EXPECT_EQ(contents(image), "0123");
    EXPECT_EQ(image.readRest(), files::kOk);
    EXPECT_EQ(contents(image), "0123456789");
}

}  // namespace
