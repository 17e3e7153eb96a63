/*
 * Keeps the history entries in one process-wide map from number to list, created on first use.
 */
#include "tv/widgets/history_list.h"

#include <algorithm>
#include <deque>
#include <map>

namespace tv {

namespace {

std::map<int, std::deque<std::string>>& lists() {
    static std::map<int, std::deque<std::string>> all;
    return all;
}

}  // namespace

void historyAdd(int id, std::string_view text) {
    if (text.empty()) return;
    auto& list = lists()[id];
    const auto old = std::find(list.begin(), list.end(), text);
    // Removing the old copy first keeps entries unique. A list grows by at most one per call, so a
    // single pop_back restores the limit: a 21st distinct text drops the oldest.
    if (old != list.end()) list.erase(old);
    list.emplace_front(text);
    if (list.size() > historyLimit) list.pop_back();
}

std::size_t historyCount(int id) {
    // Lookup by find avoids creating an empty list for an unknown number.
    const auto found = lists().find(id);
    return found == lists().end() ? 0 : found->second.size();
}

std::string historyStr(int id, std::size_t index) {
    const auto found = lists().find(id);
    if (found == lists().end() || index >= found->second.size()) return {};
    return found->second[index];
}

void historyClearAll() {
    lists().clear();
}

}  // namespace tv
