/*
 * Drives wrenlist in a tmux pane by the steps parsed out of the README, so the document itself is
 * the test script. One test checks the shape of the steps; the other carries them out in order,
 * with one wrenlist session and one home folder shared by them all, and checks after each step
 * what it should have left on the screen or on disk. The sigs typed in the F6 step are kept,
 * because the F9 check and the final neomutt message are compared with them. Walker paces the
 * keys, so that none is sent while the screen is still changing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "mail_folder.h"
#include "readme_walkthrough.h"

namespace wren_test {
namespace {

const char kHeading[] = "## Setting up, from an empty folder";

// The README's key names as tmux names them.
const std::map<std::string, std::string> kKeys = {
    {"Enter", "Enter"}, {"Tab", "Tab"},   {"Shift+Tab", "BTab"}, {"Esc", "Escape"},
    {"F3", "F3"},       {"F4", "F4"},     {"F5", "F5"},          {"F6", "F6"},
    {"F9", "F9"},       {"Alt+V", "M-v"}, {"Alt+F3", "M-F3"},    {"Alt+X", "M-x"},
};

// The screen with its colours, so that a move of the focus shows as a change too.
class Walker {
  public:
    // Holds only a reference, so the session must outlive the Walker.
    explicit Walker(TmuxSession& pane) : pane_(pane) {}

    // Presses the key, then waits until the screen has changed (a key may change nothing, like
    // F9) and has stopped changing, so that what comes next reaches the view the key brought up.
    void press(const std::string& tmuxKey) {
        // Captured before the key goes out: taken afterwards, it could already show the new
        // screen, and the poll would wait for a change that had come and gone.
        const std::string before = pane_.capture(true);
        pane_.keys(tmuxKey);
        poll(1, [&] { return pane_.capture(true) != before; });
        settle();
    }
    void type(const std::string& text) {
        pane_.text(text);
        settle();
    }

  private:
    // Still means two captures in a row, at least 100 ms apart, are equal. With captures A, B, B
    // the first comparison fails and B becomes the one to match, then the second succeeds. Running
    // out of time is no failure here; the checks that follow decide.
    void settle() {
        std::string last = pane_.capture(true);
        poll(3, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::string now = pane_.capture(true);
            const bool same = now == last;
            last = std::move(now);
            return same;
        });
    }

    TmuxSession& pane_;
};

// Needs no mail client, so a README edit that breaks the walkthrough's form shows here even where
// the long test is skipped.
TEST(ReadmeWalkthrough, HasTheStepsThisTestFollows) {
    const auto steps = walkthroughSteps(readBytes(WREN_README).value_or(""), kHeading);
    ASSERT_GE(steps.size(), 8u) << "no walkthrough under " << kHeading;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].number, static_cast<int>(i + 1)) << steps[i].text;
        EXPECT_FALSE(steps[i].actions.empty()) << "a step with nothing to do: " << steps[i].text;
        for (const WalkthroughAction& a : steps[i].actions) {
            if (a.kind == WalkthroughAction::Key) {
                EXPECT_TRUE(kKeys.contains(a.value))
                    << "a key this test does not know: " << a.value;
            }
        }
    }
}

// The README's set-up walkthrough, done as it says, key by key, from an empty ~/sigs; after each
// step, what the step promises is checked. Then a message composed in neomutt carries a sig.
TEST(ReadmeWalkthrough, FromAnEmptyFolderToASigInAComposedMessage) {
    const auto neomutt = findProgram("neomutt");
    if (!neomutt) GTEST_SKIP() << "neomutt is not installed (Debian package neomutt): skipped";
    const auto steps = walkthroughSteps(readBytes(WREN_README).value_or(""), kHeading);
    ASSERT_FALSE(steps.empty()) << "no walkthrough under " << kHeading;
    MailHome home;
    const auto sigFile = [&](const char* name) { return readBytes(home.sigFile(name)); };
    // As the file dialog names them: from the current folder, links resolved.
    const auto fullPath = [&](const std::string& name) {
        // Only the folder is resolved, because canonical() fails on a path that does not exist and
        // the file may not have been made yet.
        return (std::filesystem::canonical(home.sigs()) / name).string();
    };

    // Empty until the Start action; the key and text actions assert on it before they use it.
    std::unique_ptr<TmuxSession> wrenlist;
    std::set<std::string> done;  // what the steps were about: "shell", "start", their first key
    std::vector<std::string> typedSigs;
    for (const WalkthroughStep& step : steps) {
        SCOPED_TRACE("step " + std::to_string(step.number) + ": " + step.text);
        std::vector<std::string> typed;
        std::string firstKey;
        for (const WalkthroughAction& a : step.actions) {
            switch (a.kind) {
                case WalkthroughAction::Shell: {
                    // With -e a command of several lines stops at its first failure instead of
                    // returning only the last one's status. HOME makes ~ mean the test's own home
                    // folder.
                    const std::string sh = "HOME=" + shellQuote(home.home().string()) +
                                           " sh -ec " + shellQuote(a.value) +
                                           " </dev/null >/dev/null 2>&1";
                    ASSERT_EQ(std::system(sh.c_str()), 0) << a.value;
                    done.insert("shell");
                    break;
                }
                case WalkthroughAction::Start:
                    ASSERT_EQ(a.value, "wrenlist");
                    ASSERT_FALSE(wrenlist);
                    // The shell writes wrenlist's exit status once it has ended; the Alt+X step
                    // reads it from this file.
                    wrenlist = std::make_unique<TmuxSession>(home.pane(home.sigs()),
                                                          "wrenlist; echo $? > status.txt");
                    ASSERT_TRUE(wrenlist->waitFor({"Alt-X Exit", "Warning"}))
                        << wrenlist->capture();
                    done.insert("start");
                    break;
                case WalkthroughAction::Key: {
                    ASSERT_TRUE(wrenlist) << "a key before wrenlist was started";
                    ASSERT_TRUE(kKeys.contains(a.value)) << a.value;
                    // The first key names the step for the checks below; later ones such as Tab or
                    // Enter do not change it.
                    if (firstKey.empty()) firstKey = a.value;
                    Walker walker(*wrenlist);
                    for (int i = 0; i < a.times; ++i) {
                        // A repeated key is taken to answer a row of warnings: with times 3, each
                        // of the three presses first waits for a warning to be on the screen.
                        if (a.times > 1) {
                            ASSERT_TRUE(wrenlist->waitFor({"Warning"})) << wrenlist->capture();
                        }
                        walker.press(kKeys.at(a.value));
                    }
                    // Checked in the middle of the step, while the window is open; the check after
                    // the step expects it to be closed again.
                    if (a.value == "Alt+V") {
                        EXPECT_TRUE(
                            wrenlist->waitFor({"View Locations", fullPath("SIGS.DB"),
                                               fullPath("ACTIVE.SIG"), fullPath("EMAIL.INF")}))
                            << wrenlist->capture();
                    }
                    break;
                }
                case WalkthroughAction::Text:
                    ASSERT_TRUE(wrenlist) << "typing before wrenlist was started";
                    Walker(*wrenlist).type(a.value);
                    typed.push_back(a.value);
                    break;
            }
        }
        if (!firstKey.empty()) done.insert(firstKey);

        // What the step promises.
        if (step.actions.front().kind == WalkthroughAction::Shell) {
            EXPECT_TRUE(sigFile("EMAIL.INF").has_value());
        } else if (step.actions.front().kind == WalkthroughAction::Start) {
            EXPECT_TRUE(wrenlist->waitForGone({"Warning"})) << wrenlist->capture();
        } else if (firstKey == "F3" || firstKey == "F4" || firstKey == "F5") {
            ASSERT_EQ(typed.size(), 1u);
            const std::size_t line = firstKey == "F3" ? 0 : firstKey == "F4" ? 1 : 2;
            EXPECT_TRUE(poll(
                10,
                [&] {
                    const auto lines = configLinesOf(sigFile(kConfigFileName).value_or(""));
                    return lines.size() == 3 && lines[line] == fullPath(typed[0]);
                }))
                << escaped(sigFile(kConfigFileName).value_or("(none)")) << wrenlist->capture();
            // The location is saved before the empty database is made, so the file may come a
            // moment after the line.
            if (firstKey == "F3") {
                EXPECT_TRUE(poll(10, [&] { return sigFile("SIGS.DB").has_value(); }));
                EXPECT_EQ(sigFile("SIGS.DB"), "");
            }
        } else if (firstKey == "Alt+V") {
            EXPECT_TRUE(wrenlist->waitForGone({"View Locations"})) << wrenlist->capture();
        } else if (firstKey == "F6") {
            // One Text action is one sig, and the database must hold them in the order typed. The
            // F9 check and the mail check need this list, so F6 has to come before them.
            typedSigs = typed;
            EXPECT_FALSE(typedSigs.empty());
            EXPECT_TRUE(poll(
                10, [&] { return recordsOf(sigFile("SIGS.DB").value_or("")) == typedSigs; }))
                << escaped(sigFile("SIGS.DB").value_or("(none)")) << wrenlist->capture();
            EXPECT_TRUE(wrenlist->waitForGone({"Sig. Window"})) << wrenlist->capture();
        } else if (firstKey == "F9") {
            EXPECT_TRUE(poll(10, [&] { return sigFile("ACTIVE.SIG").has_value(); }))
                << wrenlist->capture();
            const std::string emailInfo = sigFile("EMAIL.INF").value_or("");
            EXPECT_NE(sigInBody(sigFile("ACTIVE.SIG").value_or(""), typedSigs, emailInfo), "");
        } else if (firstKey == "Alt+X") {
            // The text echo writes for status 0. The file appears only after wrenlist has ended,
            // so this also proves that it did.
            EXPECT_TRUE(poll(10, [&] { return sigFile("status.txt") == "0\n"; }))
                << wrenlist->capture();
        }
        // An ASSERT that fails inside a called helper returns from that helper only; without this
        // line the walk would go on to the next step.
        if (HasFatalFailure()) return;
    }
    // The loop checks only the steps it finds, so a step dropped from the README would pass
    // unnoticed without this.
    for (const char* part : {"shell", "start", "F3", "F4", "F5", "Alt+V", "F6", "F9", "Alt+X"}) {
        EXPECT_TRUE(done.contains(part)) << "the walkthrough has no step for " << part;
    }
    // Ends the wrenlist session before the mail client gets its own.
    wrenlist.reset();

    // Mail from neomutt with the README's fresh-sig recipe carries one of the sigs.
    TmuxSession client(
        home.pane(home.home()),
        *neomutt + " -n -F " + shellQuote(home.writeMuttrc({kFreshSigPerMessage, kNoDashes})));
    ASSERT_TRUE(client.waitFor({"m:Mail"})) << client.capture();
    ASSERT_TRUE(composeAndSend(client, home, 1)) << client.capture();
    const std::string message = home.sent()[0];
    expectStandardSignature(message);
    EXPECT_NE(sigInBody(bodyOf(message), typedSigs, sigFile("EMAIL.INF").value_or("")), "")
        << escaped(message);
}

}  // namespace
}  // namespace wren_test
