#include "sigdata/sig_search.h"

#include <array>
#include <cstring>
#include <string>

#include "sigdata/sig_position.h"

namespace sigdata {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;

unsigned char lowerAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The needle prepared once for a whole search: lower case, and which bytes of a text may begin
// a match.
class Needle {
  public:
    explicit Needle(std::string_view needle) {
        lower_.reserve(needle.size());
        for (char c : needle)
            lower_ += static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
        if (lower_.empty()) return;
        const auto first = static_cast<unsigned char>(lower_[0]);
        starts_[first] = true;
        if (first >= 'a' && first <= 'z') starts_[first - 'a' + 'A'] = true;
        if (first == ' ') starts_[kCr] = starts_[kLf] = true;
    }

    bool empty() const { return lower_.empty(); }

    bool foundIn(std::string_view text) const {
        if (lower_.empty()) return false;
        const auto* data = reinterpret_cast<const unsigned char*>(text.data());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (starts_[data[i]] && matchesAt(text, i)) return true;
        }
        return false;
    }

  private:
    bool matchesAt(std::string_view text, std::size_t pos) const {
        for (const char wanted : lower_) {
            if (pos >= text.size()) return false;
            const char c = text[pos];
            if (wanted == ' ' && (c == kCr || c == kLf)) {
                // One line break, CR LF as a pair.
                ++pos;
                if (c == kCr && pos < text.size() && text[pos] == kLf) ++pos;
                continue;
            }
            if (static_cast<char>(lowerAscii(static_cast<unsigned char>(c))) != wanted)
                return false;
            ++pos;
        }
        return true;
    }

    std::string lower_;
    std::array<bool, 256> starts_{};
};

std::string_view textOf(const TSigNode* node) {
    return {node->Text, strnlen(node->Text, kMaxRecordChars)};
}

}  // namespace

bool sigHolds(std::string_view text, std::string_view needle) {
    return Needle(needle).foundIn(text);
}

const TSigNode* findAfterCurrent(std::string_view needle) {
    const Needle wanted(needle);
    if (wanted.empty() || !SigHead) return nullptr;
    TSigNode* const start = SigCurrent;
    // The position is counted along, so the match's position costs nothing more.
    std::size_t index = start ? currentIndex() : SigCount;
    TSigNode* node = start;
    for (std::size_t visited = 0; visited < SigCount; ++visited) {
        if (node && node->Next) {
            node = node->Next;
            ++index;
        } else {
            node = SigHead;
            index = 0;
        }
        if (wanted.foundIn(textOf(node))) {
            SigCurrent = node;
            notePosition(node, index);
            return node;
        }
        if (node == start) break;  // round once, the current sig last
    }
    return nullptr;
}

}  // namespace sigdata
