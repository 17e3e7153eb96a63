#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "mail_folder.h"

namespace wren_test {
namespace {

// A quoted-printable body decoded: soft line breaks joined, =XX made bytes.
std::string decodedQuotedPrintable(const std::string& body) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '=') {
            out += body[i];
        } else if (body.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else if (body.compare(i + 1, 1, "\n") == 0) {
            i += 1;
        } else if (i + 2 < body.size()) {
            out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

// aerc hands its sendmail every line ended by CR LF, its own line end on the wire: the message as
// a reader sees it has those as LF, and no other CR.
std::string withLfLines(std::string message) {
    for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;) message.erase(at, 1);
    return message;
}

// aerc 0.14 with the recipe's two lines in accounts.conf, started in the demo's ~/sigs home.
class Aerc : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto found = findProgram("aerc");
        if (!found) GTEST_SKIP() << "aerc is not installed (Debian package aerc): test skipped";
        aerc = *found;
        home.copyDemo();
        sigs = recordsOf(readBytes(home.sigFile("SIGS.DB")).value());
        emailInfo = readBytes(home.sigFile("EMAIL.INF")).value();
        const std::filesystem::path config = home.home() / ".config" / "aerc";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(home.home() / "Maildir" / "INBOX" / "cur");
        std::filesystem::create_directories(home.home() / "Maildir" / "INBOX" / "new");
        std::filesystem::create_directories(home.home() / "Maildir" / "INBOX" / "tmp");
        std::filesystem::create_directory(home.home() / "run");
        std::filesystem::permissions(home.home() / "run", std::filesystem::perms::owner_all);
        std::string accounts = "[Robin]\nsource = maildir://" + home.file("Maildir") +
                               "\noutgoing = " + home.file("sendmail") +
                               "\ndefault = INBOX\nfrom = Robin Example <robin@example.org>\n";
        for (const std::string& line : kAercSignature) accounts += line + "\n";
        wren_test::writeBytes((config / "accounts.conf").string(), accounts);
        // aerc refuses an accounts.conf that others may read.
        std::filesystem::permissions(config / "accounts.conf",
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
        // The editor leaves the body as it is.
        wren_test::writeBytes((config / "aerc.conf").string(), "[compose]\neditor = true\n");
    }

    // aerc's compose, the address, then y in the review; waits for message number `count`.
    bool composeAndSend(std::size_t count) {
        SessionSetup setup = home.pane(home.home());
        setup.width = 100;
        setup.height = 30;
        setup.env.push_back("XDG_CONFIG_HOME=" + (home.home() / ".config").string());
        setup.env.push_back("XDG_RUNTIME_DIR=" + home.file("run"));
        TmuxSession pane(setup, aerc);
        const auto failed = [&pane] {
            ADD_FAILURE() << pane.capture();
            return false;
        };
        if (!pane.waitFor({"Connected"})) return failed();
        pane.text(":compose");
        pane.keys("Enter");
        if (!pane.waitFor({"Send this email?"})) return failed();
        pane.text(":header To kim@example.com");
        pane.keys("Enter");
        if (!pane.waitFor({"To: kim@example.com"})) return failed();
        pane.keys("y");
        return poll(10, [&] { return home.sent().size() >= count; }) || failed();
    }

    // The body of sent message n as a reader sees it, after checking what the recipe promises:
    // plain text, no CR of the sig's own, no "=0D".
    std::string readableBody(std::size_t n) {
        const std::string message = home.sent().at(n);
        const std::string lf = withLfLines(message);
        EXPECT_EQ(lf.find('\r'), std::string::npos) << escaped(message);
        EXPECT_EQ(message.find("=0D"), std::string::npos) << escaped(message);
        const std::string header = headerOf(lf);
        EXPECT_NE(header.find("Content-Type: text/plain"), std::string::npos) << header;
        const bool quoted = header.find("quoted-printable") != std::string::npos;
        return quoted ? decodedQuotedPrintable(bodyOf(lf)) : bodyOf(lf);
    }

    MailHome home;
    std::string aerc;
    std::vector<std::string> sigs;
    std::string emailInfo;
};

// aerc adds no "-- " line of its own: the one line is the sig's.
TEST_F(Aerc, TheSignatureCommandPutsAFreshSigUnderOneSeparatorLine) {
    for (std::size_t n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(composeAndSend(n));
        const std::string body = readableBody(n - 1);
        sigInBody(body, sigs, emailInfo);
        EXPECT_EQ(body, withoutCrs(readBytes(home.sigFile("ACTIVE.SIG")).value_or("")))
            << escaped(body);
    }
}

// When wrenpick writes no sig, aerc falls back to signature-file: the sig written last goes out.
TEST_F(Aerc, WhenNoSigIsWrittenTheLastOneGoesOut) {
    const std::string last = "-- \r\nThe last sig\r\n\r\nRobin\r\n";
    wren_test::writeBytes(home.sigFile("ACTIVE.SIG"), last);
    wren_test::writeBytes(home.sigFile("SIGS.DB"), "");
    ASSERT_TRUE(composeAndSend(1));
    EXPECT_EQ(escaped(readableBody(0)), escaped(withoutCrs(last)));
    EXPECT_EQ(readBytes(home.sigFile("ACTIVE.SIG")), last);
}

}  // namespace
}  // namespace wren_test
