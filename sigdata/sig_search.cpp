#include "sigdata/sig_search.h"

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

// The needle prepared once for a whole search: lower case, and the bytes of a text that may begin
// a match (a letter in either case; a blank, CR or LF for a blank), each found with memchr.
class Needle {
  public:
    explicit Needle(std::string_view needle) {
        lower_.reserve(needle.size());
        for (char c : needle)
            lower_ += static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
        if (lower_.empty()) return;
        const char first = lower_[0];
        starts_[startCount_++] = first;
        if (first >= 'a' && first <= 'z')
            starts_[startCount_++] = static_cast<char>(first - 'a' + 'A');
        if (first == ' ') {
            starts_[startCount_++] = kCr;
            starts_[startCount_++] = kLf;
        }
    }

    bool empty() const { return lower_.empty(); }

    bool foundIn(std::string_view text) const {
        if (lower_.empty()) return false;
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        // The next place of each start byte at or after the scan, nullptr once there is none.
        const char* next[kMaxStarts] = {};
        for (int i = 0; i < startCount_; ++i) next[i] = find(begin, end, starts_[i]);
        for (;;) {
            int first = -1;
            for (int i = 0; i < startCount_; ++i)
                if (next[i] && (first < 0 || next[i] < next[first])) first = i;
            if (first < 0) return false;
            const char* at = next[first];
            if (matchesAt(text, static_cast<std::size_t>(at - begin))) return true;
            next[first] = find(at + 1, end, starts_[first]);
        }
    }

  private:
    static constexpr int kMaxStarts = 3;

    static const char* find(const char* from, const char* end, char c) {
        if (from >= end) return nullptr;
        return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
    }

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
    char starts_[kMaxStarts] = {};
    int startCount_ = 0;
};

std::string_view textOf(const TSigNode* node) {
    return {node->Text, strnlen(node->Text, kMaxRecordChars)};
}

}  // namespace

bool sigHolds(std::string_view text, std::string_view needle) {
    return Needle(needle).foundIn(text);
}

const TSigNode* findAfterCurrent(SigState& state, std::string_view needle) {
    const Needle wanted(needle);
    if (wanted.empty() || !state.SigHead) return nullptr;
    TSigNode* const start = state.SigCurrent;
    // The position is counted along, so the match's position costs nothing more.
    std::size_t index = start ? currentIndex(state) : state.SigCount;
    TSigNode* node = start;
    for (std::size_t visited = 0; visited < state.SigCount; ++visited) {
        if (node && node->Next) {
            node = node->Next;
            ++index;
        } else {
            node = state.SigHead;
            index = 0;
        }
        if (wanted.foundIn(textOf(node))) {
            state.SigCurrent = node;
            notePosition(state, node, index);
            return node;
        }
        if (node == start) break;  // round once, the current sig last
    }
    return nullptr;
}

}  // namespace sigdata
