/*
 * Exercises history lists that are selected by number and outlive a single test, so the fixture
 * empties them before and after each one to keep the counts independent.
 */
#include "tv/widgets/history_list.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class HistoryList : public ::testing::Test {
  protected:
    void SetUp() override { historyClearAll(); }
    void TearDown() override { historyClearAll(); }
};

TEST_F(HistoryList, NewestFirstAndKeptApartByNumber) {
    historyAdd(1, "a");
    historyAdd(1, "b");
    historyAdd(2, "other");
    ASSERT_EQ(historyCount(1), 2u);
    EXPECT_EQ(historyStr(1, 0), "b");
    EXPECT_EQ(historyStr(1, 1), "a");
    // An index just past the end gives an empty string, which cannot be mistaken for an entry
    // because empty strings are not stored.
    EXPECT_EQ(historyStr(1, 2), "");
    EXPECT_EQ(historyCount(2), 1u);
    EXPECT_EQ(historyCount(3), 0u);
}

TEST_F(HistoryList, RepeatsMoveToTheFrontAndEmptyIsNotKept) {
    historyAdd(1, "a");
    historyAdd(1, "b");
    historyAdd(1, "a");
    historyAdd(1, "");
    ASSERT_EQ(historyCount(1), 2u);
    EXPECT_EQ(historyStr(1, 0), "a");
    EXPECT_EQ(historyStr(1, 1), "b");
}

TEST_F(HistoryList, KeepsTheNewestUpToTheLimit) {
    // Adds five more than the limit, so "0" to "4" drop out and "5" is the oldest left.
    for (std::size_t i = 0; i < historyLimit + 5; ++i) historyAdd(7, std::to_string(i));
    ASSERT_EQ(historyCount(7), historyLimit);
    EXPECT_EQ(historyStr(7, 0), std::to_string(historyLimit + 4));
    EXPECT_EQ(historyStr(7, historyLimit - 1), "5");
}

}  // namespace
}  // namespace tv
