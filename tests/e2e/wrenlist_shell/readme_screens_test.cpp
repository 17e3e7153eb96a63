// The two screens that the README shows under "What it looks like" are what wrenlist draws on the
// demo data at 80x25 after the keys the README names: a change of the screens, or of the demo
// data, fails here until the README shows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using wren_test::TmuxSession;

// The text blocks of the README's section, in their order, each line without trailing blanks.
std::vector<std::string> screenBlocks() {
    const std::string readme = wren_test::readBytes(WREN_README).value_or("");
    const std::size_t from = readme.find("\n## What it looks like");
    const std::size_t to = readme.find("\n## ", from + 1);
    const std::string section = readme.substr(from, to - from);
    std::vector<std::string> blocks;
    const std::string open = "```text\n", close = "\n```";
    for (std::size_t at = section.find(open); at != std::string::npos;
         at = section.find(open, at + 1)) {
        const std::size_t begin = at + open.size();
        blocks.push_back(section.substr(begin, section.find(close, begin) - begin));
    }
    return blocks;
}

std::string withoutTrailingBlanks(const std::string& text) {
    std::string out, line;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == '\n') {
            line.erase(line.find_last_not_of(' ') + 1);
            out += line + "\n";
            line.clear();
        } else {
            line += text[at];
        }
    }
    while (out.size() > 1 && out[out.size() - 2] == '\n') out.pop_back();
    return out;
}

// The first line where the two texts differ, for a readable failure; "" when they are equal.
std::string firstDifference(const std::string& drawn, const std::string& shown) {
    std::size_t a = 0, b = 0;
    for (int line = 1;; ++line) {
        const std::size_t endA = drawn.find('\n', a), endB = shown.find('\n', b);
        const std::string lineA = drawn.substr(a, endA - a), lineB = shown.substr(b, endB - b);
        if (lineA != lineB) {
            return "line " + std::to_string(line) + ":\n  drawn:  [" + lineA + "]\n  README: [" +
                   lineB + "]";
        }
        if (endA == std::string::npos || endB == std::string::npos) return "";
        a = endA + 1;
        b = endB + 1;
    }
}

struct ReadmeScreen {
    const char* name;
    std::size_t block;  // which text block of the section
    std::vector<std::string> keys;  // tmux key names; "text:..." types a text
    std::vector<std::string> waitFor;
};

class ReadmeScreens : public ::testing::TestWithParam<ReadmeScreen> {};

TEST_P(ReadmeScreens, AreWhatWrenlistDrawsOnTheDemoData) {
    const ReadmeScreen& c = GetParam();
    const std::vector<std::string> blocks = screenBlocks();
    ASSERT_GT(blocks.size(), c.block) << "the README has fewer screens";
    wren_test::TempDir dir;
    std::filesystem::copy(WREN_DEMO_DIR, dir.path(), std::filesystem::copy_options::recursive);
    TmuxSession tmux(dir.path(), WRENLIST_PATH);
    ASSERT_TRUE(tmux.waitFor({"Choose Sig", "Alt-X Exit"})) << tmux.screen();
    for (const std::string& key : c.keys) {
        if (key.rfind("text:", 0) == 0)
            tmux.text(key.substr(5));
        else
            tmux.keys(key);
    }
    ASSERT_TRUE(tmux.waitFor(c.waitFor)) << tmux.screen();
    EXPECT_EQ(firstDifference(withoutTrailingBlanks(tmux.screen()),
                              withoutTrailingBlanks(blocks[c.block])),
              "");
}

INSTANTIATE_TEST_SUITE_P(
    Readme, ReadmeScreens,
    ::testing::Values(ReadmeScreen{"FileMenu", 0, {"M-f"}, {"Set Sigbase", "Exit"}},
                      ReadmeScreen{"FoundSig",
                                   1,
                                   {"C-f", "text:hope is", "Enter"},
                                   {"Hope is the thing", " of "}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
