#include <gtest/gtest.h>

#include <string>

#include "mail_folder.h"

namespace wren_e2e {
namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::writeBytes;

// The README's set-up walkthrough, key by key, from an empty ~/sigs to a sig in a message
// composed in neomutt.
TEST(FirstHour, FromAnEmptyFolderToASigInAComposedMessage) {
    const auto neomutt = findProgram("neomutt");
    if (!neomutt) GTEST_SKIP() << "neomutt is not installed (Debian package neomutt): skipped";
    MailHome home;
    const std::string emailInfo = "Robin Example <robin@example.org>\r\n";
    writeBytes(home.sigFile("EMAIL.INF"), emailInfo);

    {
        TmuxSession wrenlist(home.pane(home.sigs()), "wrenlist");
        // Four warnings: no SIGSDB.CFG, then each location.
        for (const char* warning : {"Error opening config file", "Sigs DB file not found",
                                    "Active sig file not found", "e-mail info file not found"}) {
            ASSERT_TRUE(wrenlist.waitFor({warning})) << wrenlist.capture();
            wrenlist.keys("Enter");
            ASSERT_TRUE(wrenlist.waitForGone({warning})) << wrenlist.capture();
        }
        const char* const locations[][3] = {{"F3", "Select SigsBase File", "SIGS.DB"},
                                            {"F4", "Select Active Sig File", "ACTIVE.SIG"},
                                            {"F5", "Select E-mail Info File", "EMAIL.INF"}};
        for (const auto& [key, title, name] : locations) {
            wrenlist.keys(key);
            ASSERT_TRUE(wrenlist.waitFor({title})) << wrenlist.capture();
            wrenlist.text(name);
            wrenlist.keys("Enter");
            ASSERT_TRUE(wrenlist.waitForGone({title})) << wrenlist.capture();
        }
        // F6, a sig of two lines, Tab to "Add sig", Enter; Shift+Tab back to the memo.
        wrenlist.keys("F6");
        ASSERT_TRUE(wrenlist.waitFor({"Sig. Window"})) << wrenlist.capture();
        wrenlist.text("Carpe diem.");
        wrenlist.keys("Enter");
        wrenlist.text("    -- Horace");
        wrenlist.keys("Tab Enter");
        ASSERT_TRUE(poll(10, [&] {
            return readBytes(home.sigFile("SIGS.DB")) ==
                   "Carpe diem.\r\n    -- Horace" + std::string(1, '\0');
        })) << wrenlist.capture();
        wrenlist.keys("BTab");
        wrenlist.text("Veni, vidi, vici.");
        wrenlist.keys("Tab Enter");
        ASSERT_TRUE(poll(10, [&] {
            return sigsOf(readBytes(home.sigFile("SIGS.DB")).value_or("")).size() == 2;
        })) << wrenlist.capture();
        // Cancel closes the window; F9 writes a random sig; Alt+X leaves.
        wrenlist.keys("Tab Enter");
        ASSERT_TRUE(wrenlist.waitForGone({"Sig. Window"})) << wrenlist.capture();
        wrenlist.keys("F9");
        ASSERT_TRUE(poll(10, [&] { return readBytes(home.sigFile("ACTIVE.SIG")).has_value(); }))
            << wrenlist.capture();
        wrenlist.keys("M-x");
        ASSERT_TRUE(wrenlist.waitForGone({"Choose Sig"})) << wrenlist.capture();
    }
    const std::vector<std::string> sigs = {"Carpe diem.\r\n    -- Horace", "Veni, vidi, vici."};
    EXPECT_EQ(sigsOf(readBytes(home.sigFile("SIGS.DB")).value_or("")), sigs);
    const std::string active = readBytes(home.sigFile("ACTIVE.SIG")).value_or("");
    sigInBody(active, sigs, emailInfo);

    TmuxSession client(
        home.pane(home.home()),
        *neomutt + " -n -F " + shellQuote(home.writeMuttrc({kFreshSigPerMessage, kNoDashes})));
    ASSERT_TRUE(client.waitFor({"m:Mail"})) << client.capture();
    ASSERT_TRUE(composeAndSend(client, home, 1)) << client.capture();
    const std::string body = bodyOf(home.sent()[0]);
    EXPECT_FALSE(sigInBody(body, sigs, emailInfo).empty()) << escaped(body);
}

}  // namespace
}  // namespace wren_e2e
