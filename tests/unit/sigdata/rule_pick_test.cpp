#include "sigdata/rule_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sigdata/sig_hash.h"
#include "sigdata_fixture.h"

// The choice among the sigs that fit and that the round has not used yet, on the count (only the
// drawn records are read) and on the whole list, which must choose alike.

namespace {

using sigdata::PickRules;
using sigdata::RoundMemory;
using sigdata::SigLimits;

std::string database(const std::vector<std::string>& sigs) {
    std::string bytes;
    // A record of 1201 bytes ends without a NUL; the next one follows at once.
    for (const std::string& s : sigs) bytes += s.size() < sigdata::kMaxRecordChars ? s + '\0' : s;
    return bytes;
}

class RulePickTest : public wren_test::SigDataTest {
  protected:
    RulePickTest() { useTestReports(sigdata::LoadSigsVariant::CommandLine); }

    void writeDatabase(const std::vector<std::string>& sigs) {
        wren_test::writeBytes("SIGS.DB", database(sigs));
    }

    // One choice on SIGS.DB as it now is, by the count or by the whole list; "" when none.
    std::optional<std::string> choose(const PickRules& rules, std::uint64_t seed, bool whole,
                                      sigdata::RulePick* result = nullptr) {
        sigdata::FreeSigs(state());
        state().SigsDbPath = "SIGS.DB";
        drawSeed = seed;
        EXPECT_TRUE(whole ? sigdata::LoadSigs(state()) : sigdata::CountSigs(state()));
        const sigdata::RulePick pick = sigdata::ChooseSigByRules(state(), rules);
        if (result) *result = pick;
        if (!pick.found) return std::nullopt;
        EXPECT_EQ(pick.hash == 0, rules.round == nullptr);
        return std::string(state().SigCurrent->Text);
    }

    // A pick by the count, recorded in the round as wrenpick records it.
    std::string pickInRound(RoundMemory& round, std::uint64_t seed, const SigLimits& limits = {}) {
        sigdata::RulePick pick;
        const auto text = choose({limits, &round}, seed, false, &pick);
        EXPECT_TRUE(text.has_value());
        if (!text) return {};
        EXPECT_EQ(pick.hash, sigdata::sigHash(*text));
        round.recordPick(pick.hash, pick.beginsNewRound);
        return *text;
    }
};

const std::vector<std::string> kMixed = {
    "short",
    "two\r\nlines",
    std::string(81, 'w'),                              // too wide for 80
    "one\r\ntwo\r\nthree\r\nfour\r\nfive",             // too many lines for 4
    "\xe6\x97\xa5\xe6\x9c\xac",                        // 4 columns
    std::string(40, 'x') + "\r\n" + std::string(80, 'y'),
    std::string(1201, 'z'),                            // a record without its NUL
};

TEST_F(RulePickTest, OnlyFittingSigsAreDrawnAndTheCountAgreesWithTheList) {
    writeDatabase(kMixed);
    const SigLimits limits{4, 80};
    std::set<std::string> fitting;
    for (const std::string& s : kMixed)
        if (limits.admits(s)) fitting.insert(s);
    ASSERT_EQ(fitting.size(), 4u);
    std::set<std::string> drawn;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const auto counted = choose({limits, nullptr}, seed, false);
        ASSERT_TRUE(counted.has_value());
        EXPECT_TRUE(fitting.count(*counted)) << "seed " << seed << " drew a sig that does not fit";
        EXPECT_EQ(choose({limits, nullptr}, seed, true), counted) << "seed " << seed;
        drawn.insert(*counted);
    }
    EXPECT_EQ(drawn, fitting);
}

TEST_F(RulePickTest, ASeededDrawIsUniformOverTheFittingSigs) {
    // 10 sigs that fit among 190 that do not: the tries mostly miss, and in about one draw of
    // five every try misses, so both ways of drawing are taken.
    std::vector<std::string> sigs;
    for (int i = 0; i < 200; ++i)
        sigs.push_back(i % 20 == 3 ? "fits " + std::to_string(i)
                                   : std::string(100, 'a') + std::to_string(i));
    writeDatabase(sigs);
    std::map<std::string, int> times;
    const int draws = 4000;
    for (std::uint64_t seed = 1; seed <= draws; ++seed) {
        const auto text = choose({{0, 80}, nullptr}, seed, false);
        ASSERT_TRUE(text.has_value());
        ++times[*text];
    }
    ASSERT_EQ(times.size(), 10u);
    // Chi-square over 10 cells, 9 degrees of freedom: 27.9 is its 0.1 % point. The seeds are
    // fixed, so the figure is the same on every run.
    const double expected = draws / 10.0;
    double chi2 = 0;
    for (const auto& [text, n] : times) chi2 += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chi2, 27.9);
}

TEST_F(RulePickTest, WhenNoneFitsNothingIsChosenAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> sigs;
        SigLimits limits;
    };
    const std::vector<Case> cases = {
        {"all too long", {std::string(90, 'a'), std::string(200, 'b')}, {0, 80}},
        {"all too many lines", {"a\rb\rc", "a\nb\nc\nd"}, {2, 0}},
        {"a sig of 1201 bytes", {std::string(1201, 'c')}, {0, 1200}},
    };
    for (const Case& c : cases) {
        writeDatabase(c.sigs);
        EXPECT_FALSE(choose({c.limits, nullptr}, 7, false).has_value()) << c.name;
        EXPECT_FALSE(choose({c.limits, nullptr}, 7, true).has_value()) << c.name;
    }
    writeDatabase({"", "", ""});
    EXPECT_EQ(choose({{1, 1}, nullptr}, 7, false), "") << "empty sigs fit every limit";
}

TEST_F(RulePickTest, EverySigOncePerRoundAndNoRoundBeginsWithTheLastOne) {
    const std::vector<std::string> sigs = {"a", "b", "c", "d", "e", "f", "g"};
    writeDatabase(sigs);
    RoundMemory round{"SIGS.DB", {}, false, 0};
    std::uint64_t seed = 1;
    std::string last;
    for (int r = 0; r < 6; ++r) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < sigs.size(); ++i) {
            const std::string text = pickInRound(round, seed++);
            if (i == 0 && r > 0) {
                EXPECT_NE(text, last) << "round " << r << " began with the last";
            }
            EXPECT_TRUE(seen.insert(text).second) << "round " << r << " repeated " << text;
            last = text;
        }
        EXPECT_EQ(seen.size(), sigs.size());
    }
}

TEST_F(RulePickTest, ADatabaseOfOneSigAlwaysGivesIt) {
    writeDatabase({"only"});
    RoundMemory round{"SIGS.DB", {}, false, 0};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) EXPECT_EQ(pickInRound(round, seed), "only");
}

TEST_F(RulePickTest, TheRoundFollowsTheDatabaseAsItChanges) {
    writeDatabase({"a", "b", "c", "d"});
    RoundMemory round{"SIGS.DB", {}, false, 0};
    std::set<std::string> seen = {pickInRound(round, 1), pickInRound(round, 2)};
    // Two sigs come in and the list is reordered; an unused one goes and a used one goes.
    std::vector<std::string> now = {"new1", "d", "c", "b", "a", "new2"};
    std::string usedGone = *seen.begin();
    now.erase(std::find(now.begin(), now.end(), usedGone));
    std::string unusedGone;
    for (const char* s : {"a", "b", "c", "d"})
        if (!seen.count(s)) unusedGone = s;
    now.erase(std::find(now.begin(), now.end(), unusedGone));
    writeDatabase(now);
    std::set<std::string> rest;
    for (std::size_t i = 0; i + 1 < now.size(); ++i) rest.insert(pickInRound(round, 10 + i));
    // Of the four sigs now there, the one used before stays used: three picks end the round.
    std::set<std::string> expected(now.begin(), now.end());
    for (const std::string& s : seen) expected.erase(s);
    EXPECT_EQ(rest.size(), 3u);
    for (const std::string& s : rest) EXPECT_TRUE(expected.count(s)) << s << " came again";
}

TEST_F(RulePickTest, WithLimitsTheRoundRunsOverTheSigsThatFit) {
    writeDatabase(kMixed);
    const SigLimits limits{4, 80};
    RoundMemory round{"SIGS.DB", {}, false, 0};
    std::uint64_t seed = 1;
    for (int r = 0; r < 3; ++r) {
        std::set<std::string> seen;
        for (int i = 0; i < 4; ++i) {
            const std::string text = pickInRound(round, seed++, limits);
            EXPECT_TRUE(limits.admits(text));
            EXPECT_TRUE(seen.insert(text).second) << "round " << r;
        }
    }
}

}  // namespace
