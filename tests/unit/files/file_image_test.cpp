#include "platform/files/file_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/result_code.h"
#include "support/sys_call_faults.h"
#include "support/temp_dir.h"

namespace {

std::string contents(const files::FileImage& image) {
    return std::string(image.data() ? image.data() : "", image.size());
}

TEST(FileImage, HoldsTheWholeFile) {
    wren_test::TempDir dir;
    std::string big;
    for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>(i * 7));
    for (const std::string& bytes : {std::string(), std::string("A\0B", 3), big}) {
        wren_test::writeBytes(dir.file("db"), bytes);
        SCOPED_TRACE(bytes.size());
        files::FileImage image;
        ASSERT_EQ(image.open(dir.file("db")), files::kOk);
        ASSERT_EQ(image.readRest(), files::kOk);
        EXPECT_EQ(image.close(), files::kOk);
        EXPECT_EQ(contents(image), bytes);
    }
}

TEST(FileImage, ReadsNonRegularFilesToTheirEnd) {
    files::FileImage image;
    ASSERT_EQ(image.open("/dev/null"), files::kOk);
    ASSERT_EQ(image.readRest(), files::kOk);
    EXPECT_EQ(image.size(), 0u);
}

// Another program rewriting the file in place (truncate, then write) while it is read: the image
// is the shorter file, never a signal.
TEST(FileImage, AFileThatShrinksAfterItWasOpenedReadsAsTheShorterFile) {
    wren_test::TempDir dir;
    wren_test::writeBytes(dir.file("db"), std::string(300000, 'x'));
    files::FileImage image;
    ASSERT_EQ(image.open(dir.file("db")), files::kOk);
    ASSERT_EQ(::truncate(dir.file("db").c_str(), 1000), 0);
    ASSERT_EQ(image.readRest(), files::kOk);
    EXPECT_EQ(contents(image), std::string(1000, 'x'));
}

TEST(FileImage, OpenFailuresGiveTheirCodes) {
    wren_test::TempDir dir;
    files::FileImage image;
    EXPECT_EQ(image.open(dir.file("missing")), files::kFileNotFound);
    EXPECT_EQ(image.open(dir.file("gone/missing")), files::kPathNotFound);
    EXPECT_EQ(image.open(dir.path().string()), files::kAccessDenied);
    EXPECT_EQ(image.open(""), files::kFileNotAssigned);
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
    ASSERT_EQ(image.open(dir.file("db")), files::kOk);
    EXPECT_EQ(image.readRest(), files::kDiskReadError);
    EXPECT_EQ(contents(image), "0123");
    EXPECT_EQ(image.readRest(), files::kOk);
    EXPECT_EQ(contents(image), "0123456789");
}

}  // namespace
