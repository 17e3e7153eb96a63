#pragma once

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace wren_test {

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

inline bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Where "type" or "Type" stands as a word from `from` on, or npos.
inline std::size_t findTypeWord(const std::string& text, std::size_t from) {
    for (std::size_t at = from; at + 4 <= text.size(); ++at) {
        if ((text[at] != 't' && text[at] != 'T') || text.compare(at + 1, 3, "ype") != 0) continue;
        const bool before = at > 0 && isWordChar(text[at - 1]);
        const bool after = at + 4 < text.size() && isWordChar(text[at + 4]);
        if (!before && !after) return at;
    }
    return std::string::npos;
}

// The actions of one step's text, in their order.
inline std::vector<WalkthroughAction> stepActions(const std::string& text) {
    std::vector<WalkthroughAction> actions;
    int warnings = 1;  // "shows four warnings"
    if (const std::size_t at = text.find("shows "); at != std::string::npos) {
        const std::size_t word = at + 6;
        const std::size_t blank = text.find(' ', word);
        if (blank != std::string::npos && text.compare(blank, 9, " warnings") == 0) {
            warnings = countWord(text.substr(word, blank - word));
        }
    }
    const std::string shell = "```sh\n", start = "Start `", bold = "**";
    std::size_t at = 0;
    for (;;) {
        const std::size_t next[] = {text.find(shell, at), text.find(start, at), text.find(bold, at),
                                    findTypeWord(text, at)};
        const std::size_t* first = std::min_element(std::begin(next), std::end(next));
        if (*first == std::string::npos) break;
        const std::size_t pos = *first;
        if (first == &next[0]) {
            const std::size_t from = pos + shell.size(), to = text.find("```", from);
            if (to == std::string::npos) break;
            std::string block = text.substr(from, to - from);
            // The block is indented under its step.
            for (std::size_t nl; (nl = block.find("\n   ")) != std::string::npos;)
                block.erase(nl + 1, 3);
            actions.push_back({WalkthroughAction::Shell, block});
            at = to + 3;
        } else if (first == &next[1]) {
            const std::size_t from = pos + start.size(), to = text.find('`', from);
            if (to == std::string::npos) break;
            actions.push_back({WalkthroughAction::Start, text.substr(from, to - from)});
            at = to + 1;
        } else if (first == &next[2]) {
            const std::size_t from = pos + bold.size(), to = text.find(bold, from);
            if (to == std::string::npos) break;
            WalkthroughAction key{WalkthroughAction::Key, text.substr(from, to - from)};
            if (text.compare(to + bold.size(), 14, " to close each") == 0) key.times = warnings;
            actions.push_back(key);
            at = to + bold.size();
        } else {
            // The text in the first backticks after "type", in the same sentence.
            const std::size_t from = text.find('`', pos);
            const std::size_t to = from == std::string::npos ? from : text.find('`', from + 1);
            at = pos + 4;
            if (to == std::string::npos || text.find('.', pos) < from) continue;
            actions.push_back({WalkthroughAction::Text, text.substr(from + 1, to - from - 1)});
            at = to + 1;
        }
    }
    return actions;
}

// The numbered steps ("1. ", "2. " at the start of a line) of the section that begins with
// `heading`, up to the next section.
inline std::vector<WalkthroughStep> walkthroughSteps(const std::string& readme,
                                                     const std::string& heading) {
    const std::size_t begin = readme.find("\n" + heading + "\n");
    if (begin == std::string::npos) return {};
    const std::size_t end = readme.find("\n## ", begin + 1);
    const std::string section = readme.substr(begin, end - begin);

    std::vector<std::pair<std::size_t, int>> starts;  // where a step begins, its number
    for (std::size_t nl = section.find('\n'); nl != std::string::npos;
         nl = section.find('\n', nl + 1)) {
        std::size_t digits = nl + 1;
        while (digits < section.size() && std::isdigit(static_cast<unsigned char>(section[digits])))
            ++digits;
        if (digits > nl + 1 && section.compare(digits, 2, ". ") == 0) {
            starts.emplace_back(nl + 1, std::stoi(section.substr(nl + 1, digits - nl - 1)));
        }
    }
    std::vector<WalkthroughStep> steps;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t to = i + 1 < starts.size() ? starts[i + 1].first : section.size();
        const std::string text = section.substr(starts[i].first, to - starts[i].first);
        steps.push_back({starts[i].second, text, stepActions(text)});
    }
    return steps;
}

}  // namespace wren_test
