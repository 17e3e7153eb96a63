#pragma once

#include <regex>
#include <string>
#include <vector>

namespace wren_e2e {

// What a step of the README's set-up walkthrough asks the reader to do, in the order it says so:
// run a shell block, start a program, press a key (bold: **F3**), type a text ("type `X`").
struct WalkthroughAction {
    enum Kind { Shell, Start, Key, Text } kind;
    std::string value;
    int times = 1;  // "press **Enter** to close each" of "four warnings"
};

struct WalkthroughStep {
    int number;
    std::string text;
    std::vector<WalkthroughAction> actions;
};

inline int countWord(const std::string& word) {
    const char* const words[] = {"no", "one", "two", "three", "four", "five", "six"};
    for (int i = 0; i < 7; ++i) {
        if (word == words[i]) return i;
    }
    return 1;
}

// The numbered steps of the section that begins with `heading`, up to the next section.
inline std::vector<WalkthroughStep> walkthroughSteps(const std::string& readme,
                                                     const std::string& heading) {
    const std::size_t begin = readme.find("\n" + heading + "\n");
    if (begin == std::string::npos) return {};
    const std::size_t end = readme.find("\n## ", begin + 1);
    const std::string section = readme.substr(begin, end - begin);

    std::vector<WalkthroughStep> steps;
    const std::regex stepStart(R"(\n(\d+)\. )");
    std::vector<std::smatch> starts;
    for (std::sregex_iterator it(section.begin(), section.end(), stepStart), last; it != last;
         ++it) {
        starts.push_back(*it);
    }
    const std::regex action(
        "```sh\\n([\\s\\S]*?)```"          // 1: a shell block
        "|Start `([^`]+)`"                 // 2: a program to start
        "|\\*\\*([^*]+)\\*\\*"             // 3: a key
        "|\\b[Tt]ype\\b[^`.]*?`([^`]+)`",  // 4: a text to type
        std::regex::ECMAScript);
    const std::regex each(R"(shows (\w+) warnings)");
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto from = static_cast<std::size_t>(starts[i].position(0)) + 1;
        const std::size_t to = i + 1 < starts.size()
                                   ? static_cast<std::size_t>(starts[i + 1].position(0))
                                   : section.size();
        WalkthroughStep step{std::stoi(starts[i][1].str()), section.substr(from, to - from), {}};
        for (std::sregex_iterator it(step.text.begin(), step.text.end(), action), last; it != last;
             ++it) {
            const std::smatch& m = *it;
            if (m[1].matched) {
                // The block is indented under its step.
                const std::string block =
                    std::regex_replace(m[1].str(), std::regex("\\n   "), "\n");
                step.actions.push_back({WalkthroughAction::Shell, block});
            } else if (m[2].matched) {
                step.actions.push_back({WalkthroughAction::Start, m[2].str()});
            } else if (m[3].matched) {
                WalkthroughAction key{WalkthroughAction::Key, m[3].str()};
                const std::string after =
                    step.text.substr(static_cast<std::size_t>(m.position(0) + m.length(0)), 20);
                std::smatch count;
                if (after.starts_with(" to close each") &&
                    std::regex_search(step.text, count, each)) {
                    key.times = countWord(count[1].str());
                }
                step.actions.push_back(key);
            } else {
                step.actions.push_back({WalkthroughAction::Text, m[4].str()});
            }
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace wren_e2e
