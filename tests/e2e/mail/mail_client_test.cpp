#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "mail_folder.h"

namespace wren_test {
namespace {

// The README's recipes, run in the real mail clients with the demo sig folder as ~/sigs.
class MailClient : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const auto found = findProgram(GetParam());
        if (!found) {
            GTEST_SKIP() << GetParam() << " is not installed (Debian package " << GetParam()
                         << "): mail-client test skipped";
        }
        client = *found;
        home.copyDemo();
        sigs = recordsOf(readBytes(home.sigFile("SIGS.DB")).value());
        emailInfo = readBytes(home.sigFile("EMAIL.INF")).value();
    }

    // The client's index, started on the given muttrc.
    std::unique_ptr<TmuxSession> startClient(const std::string& muttrc) {
        auto pane = std::make_unique<TmuxSession>(home.pane(home.home()),
                                                  client + " -n -F " + shellQuote(muttrc));
        EXPECT_TRUE(pane->waitFor({"m:Mail"})) << pane->capture();
        return pane;
    }

    MailHome home;
    std::string client;
    std::vector<std::string> sigs;
    std::string emailInfo;
};

TEST_P(MailClient, ASignaturePipeWritesAFreshSigIntoEveryMessage) {
    auto pane = startClient(home.writeMuttrc({kFreshSigPerMessage, kNoDashes}));
    ino_t earlier = 0;
    for (std::size_t n = 1; n <= 2; ++n) {
        ASSERT_TRUE(composeAndSend(*pane, home, n)) << pane->capture();
        const std::string message = home.sent()[n - 1];
        const std::string body = bodyOf(message);
        const std::string sig = sigInBody(body, sigs, emailInfo);
        expectStandardSignature(message);
        // The body is the active sig file of this message, without its CR bytes.
        EXPECT_EQ(body, withoutCrs(readBytes(home.sigFile("ACTIVE.SIG")).value_or("")))
            << escaped(body);
        // wrenpick ran for this message: its atomic write put a new file in place.
        struct stat st {};
        ASSERT_EQ(stat(home.sigFile("ACTIVE.SIG").c_str(), &st), 0);
        EXPECT_NE(st.st_ino, earlier) << "message " << n << " reused the old file: " << sig;
        earlier = st.st_ino;
    }
}

TEST_P(MailClient, AFixedSignatureFileIsCopiedWithoutItsCrs) {
    // wrenpick run once by hand (or from cron) before the client starts.
    const std::string pick = "cd " + shellQuote(home.sigs().string()) + " && " +
                             shellQuote(std::string(WREN_BIN_DIR) + "/wrenpick") +
                             " >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(pick.c_str()), 0);
    const std::string active = readBytes(home.sigFile("ACTIVE.SIG")).value_or("");
    auto pane = startClient(home.writeMuttrc({kFixedActiveSig, kNoDashes}));
    ASSERT_TRUE(composeAndSend(*pane, home, 1)) << pane->capture();
    const std::string body = bodyOf(home.sent()[0]);
    sigInBody(body, sigs, emailInfo);
    expectStandardSignature(home.sent()[0]);
    EXPECT_EQ(body, withoutCrs(active)) << escaped(body);
}

// Sigs with a line longer than mail lines should be, and one longer than mail allows, which the
// clients send quoted-printable. With the CRs, the signature line went out as "-- =0D" there.
TEST_P(MailClient, LongSigLinesKeepAStandardSignatureLine) {
    const std::string longLine =
        "A sig line that goes on and on, longer than the seventy-six characters of a mail line, "
        "because some quotations do.";
    for (const std::string& line : {longLine, longLine + std::string(1000, '.')}) {
        SCOPED_TRACE(line.size());
        home.clearOutbox();
        wren_test::writeBytes(home.sigFile("SIGS.DB"), line + '\0');
        auto pane = startClient(home.writeMuttrc({kFreshSigPerMessage, kNoDashes}));
        ASSERT_TRUE(composeAndSend(*pane, home, 1)) << pane->capture();
        expectStandardSignature(home.sent()[0], line.size() > 998);
        if (line.size() <= 998) {
            EXPECT_EQ(sigInBody(bodyOf(home.sent()[0]), {line}, emailInfo), line);
        }
    }
}

// Short sigs, none twice: three messages from a database of three short sigs and three that are
// too long or too wide get the three short ones, each once.
TEST_P(MailClient, ShortSigsWithoutRepeatsGoIntoEveryMessage) {
    const std::vector<std::string> shortSigs = {"Carpe diem.", "Festina lente.\r\n    -- Augustus",
                                                "Veni, vidi, vici."};
    const std::vector<std::string> all = {shortSigs[0], "1\r\n2\r\n3\r\n4\r\n5",
                                          shortSigs[1], std::string(81, 'w'),
                                          shortSigs[2], "a\r\nb\r\nc\r\nd\r\n" + std::string(90, 'e')};
    std::string db;
    for (const std::string& sig : all) db += sig + '\0';
    wren_test::writeBytes(home.sigFile("SIGS.DB"), db);
    auto pane = startClient(home.writeMuttrc({kShortSigsNoRepeats, kNoDashes}));
    std::vector<std::string> picked;
    for (std::size_t n = 1; n <= shortSigs.size(); ++n) {
        ASSERT_TRUE(composeAndSend(*pane, home, n)) << pane->capture();
        expectStandardSignature(home.sent()[n - 1]);
        picked.push_back(sigInBody(bodyOf(home.sent()[n - 1]), shortSigs, emailInfo));
    }
    std::sort(picked.begin(), picked.end());
    std::vector<std::string> expected = shortSigs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(picked, expected);
}

// When wrenpick writes no sig (here the database holds none; a wrenpick not on the client's PATH
// is the same), the client sends the message without a signature: it does not look at the
// command's status, and the lines wrenpick prints go to the terminal behind the client's screen.
TEST_P(MailClient, WhenNoSigIsWrittenTheMessageGoesOutWithoutASignature) {
    wren_test::writeBytes(home.sigFile("SIGS.DB"), "");
    const std::string before = "-- \r\nThe last sig\r\n\r\nRobin\r\n";
    wren_test::writeBytes(home.sigFile("ACTIVE.SIG"), before);
    auto pane = startClient(home.writeMuttrc({kFreshSigPerMessage, kNoDashes}));
    ASSERT_TRUE(composeAndSend(*pane, home, 1)) << pane->capture();
    const std::string body = bodyOf(home.sent()[0]);
    EXPECT_EQ(body.find_first_not_of('\n'), std::string::npos) << escaped(body);
    EXPECT_EQ(readBytes(home.sigFile("ACTIVE.SIG")), before);
}

// One sig folder per identity: the hooks choose the folder by the sender.
TEST_P(MailClient, HooksPickFromTheSigFolderOfTheSender) {
    home.makeSigFolder("home", "Carpe diem.", "Robin, at home");
    home.makeSigFolder("work", "Measure twice, cut once.", "Robin Example, Example Ltd");
    std::vector<std::string> lines = kIdentityHooks;
    lines.push_back(kNoDashes);
    const std::string muttrc = home.writeMuttrc(lines);
    struct Case {
        std::string from, body;
    };
    const std::vector<Case> cases = {
        {"robin@work.example", "-- \nMeasure twice, cut once.\n\nRobin Example, Example Ltd\n"},
        {"robin@example.org", "-- \nCarpe diem.\n\nRobin, at home\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        home.clearOutbox();
        TmuxSession pane(home.pane(home.home()), client + " -n -F " + shellQuote(muttrc) + " -e " +
                                                     shellQuote("set from=" + c.from));
        ASSERT_TRUE(pane.waitFor({"m:Mail"})) << pane.capture();
        ASSERT_TRUE(composeAndSend(pane, home, 1)) << pane.capture();
        const std::string message = home.sent()[0];
        expectStandardSignature(message);
        EXPECT_NE(headerOf(message).find("From: Robin Example <" + c.from + ">"), std::string::npos)
            << escaped(headerOf(message));
        EXPECT_EQ(escaped(bodyOf(message)), escaped(c.body));
    }
}

TEST_P(MailClient, BatchModeLeavesTheSignatureOut) {
    const std::string muttrc = home.writeMuttrc({kFreshSigPerMessage, kNoDashes});
    const std::string send = "echo 'Body text' | HOME=" + shellQuote(home.home().string()) + " " +
                             client + " -n -F " + shellQuote(muttrc) +
                             " -s Batch kim@example.com >/dev/null 2>&1";
    ASSERT_EQ(std::system(send.c_str()), 0);
    ASSERT_EQ(home.sent().size(), 1u);
    const std::string body = bodyOf(home.sent()[0]);
    EXPECT_EQ(body, "Body text\n") << escaped(body);
    // The signature command is not even run.
    EXPECT_FALSE(readBytes(home.sigFile("ACTIVE.SIG")).has_value());
}

INSTANTIATE_TEST_SUITE_P(Clients, MailClient, ::testing::Values("neomutt", "mutt"),
                         [](const auto& testCase) { return std::string(testCase.param); });

// A manual page's text with its escapes for these lines undone.
std::string manText(std::string page) {
    const std::vector<std::pair<std::string, std::string>> escapes = {
        {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\e", "\\"}, {"\\&", ""}};
    for (const auto& [from, to] : escapes)
        for (std::size_t at; (at = page.find(from)) != std::string::npos;) page.replace(at, from.size(), to);
    return page;
}

// The lines the tests use are the lines the README and wrenpick(1) give.
TEST(MailRecipes, AreTheLinesOfTheReadmeAndTheManualPage) {
    std::vector<std::string> lines = {kFreshSigPerMessage, kShortSigsNoRepeats, kFixedActiveSig,
                                      kNoDashes};
    for (const auto* group : {&kIdentityHooks, &kAercSignature, &kGitSignature})
        lines.insert(lines.end(), group->begin(), group->end());
    const std::string readme = readBytes(WREN_README).value_or("");
    const std::string manual = manText(readBytes(WREN_MANUAL).value_or(""));
    for (const std::string& line : lines) {
        EXPECT_NE(readme.find(line + "\n"), std::string::npos) << "README: " << line;
        EXPECT_NE(manual.find(line + "\n"), std::string::npos) << "wrenpick(1): " << line;
    }
}

}  // namespace
}  // namespace wren_test
