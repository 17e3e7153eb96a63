#include "platform/files/file_image.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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

// A file another program appends to while it is read (`yes >> file`) has an end all the same: the
// size it had when it was opened.
TEST(FileImage, AFileThatGrowsAfterItWasOpenedIsReadUpToItsSizeAtOpen) {
    wren_test::TempDir dir;
    wren_test::writeBytes(dir.file("db"), std::string(300000, 'x'));
    files::FileImage image;
    ASSERT_EQ(image.open(dir.file("db")), files::kOk);
    {
        std::FILE* f = std::fopen(dir.file("db").c_str(), "ab");
        ASSERT_NE(f, nullptr);
        const std::string more(100000, 'y');
        std::fwrite(more.data(), 1, more.size(), f);
        std::fclose(f);
    }
    ASSERT_EQ(image.readRest(), files::kOk);
    EXPECT_EQ(contents(image), std::string(300000, 'x'));
}

// Only a regular file is opened: a device would be read for ever, a FIFO holds what a writer
// happens to send, a socket cannot be read as a file. Each is refused with 5.
TEST(FileImage, OpenRegularFileRefusesEverythingElse) {
    wren_test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir.file("sock");
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sockPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::symlink("/dev/urandom", dir.file("random-link").c_str()), 0);
    wren_test::writeBytes(dir.file("db"), std::string("A\0", 2));
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {"/dev/zero", files::kAccessDenied},  {"/dev/null", files::kAccessDenied},
        {dir.file("random-link"), files::kAccessDenied},
        {dir.file("fifo"), files::kAccessDenied},
        {sockPath, files::kAccessDenied},     {dir.path().string(), files::kAccessDenied},
        {dir.file("missing"), files::kFileNotFound},
        {dir.file("db"), files::kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        files::FileImage image;
        EXPECT_EQ(image.openRegularFile(c.path), c.code);
        EXPECT_EQ(image.descriptor() >= 0, c.code == files::kOk);
    }
    ::close(sock);
}

// A big file is read in pieces, and the caller is heard from between them.
TEST(FileImage, ABigFileIsReadInPiecesWithTheCallerHeardFromBetween) {
    wren_test::TempDir dir;
    const std::string big(100u << 20, 'z');
    wren_test::writeBytes(dir.file("db"), big);
    files::FileImage image;
    ASSERT_EQ(image.openRegularFile(dir.file("db")), files::kOk);
    int calls = 0;
    ASSERT_EQ(image.readRest([&] { ++calls; }), files::kOk);
    EXPECT_EQ(image.size(), big.size());
    EXPECT_GE(calls, 2);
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
