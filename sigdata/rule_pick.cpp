#include "sigdata/rule_pick.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "sigdata/random_draw.h"
#include "sigdata/record_count.h"
#include "sigdata/sig_hash.h"
#include "sigdata/sig_pick.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

// Sampling costs one record read a try, a full pass reads every record: the tries grow with the
// database, so that giving up costs a small part of what the pass then costs.
std::size_t triesFor(std::size_t count) {
    return std::clamp<std::size_t>(count / 1000, 32, 1024);
}

class RuleCheck {
  public:
    explicit RuleCheck(const PickRules& rules) : rules_(rules) {}

    // Whether a fitting sig may be drawn in this round (in a new one, when newRound is set).
    bool fresh(std::uint64_t hash, bool newRound) const {
        if (!rules_.round) return true;
        const RoundMemory& round = *rules_.round;
        if (newRound || round.used.empty()) return !(round.hasLast && hash == round.last);
        return !round.isUsed(hash);
    }

    // Whether the sig may be drawn; hash is set when there is a round.
    bool admits(std::string_view text, std::uint64_t& hash) const {
        if (!rules_.limits.admits(text)) return false;
        if (!rules_.round) return true;
        hash = sigHash(text);
        return fresh(hash, false);
    }

  private:
    const PickRules& rules_;
};

// Tries a few draws over the whole database. nullopt: none was admitted, or the counted file
// changed (then the list is built).
std::optional<RulePick> sample(SigState& state, const RuleCheck& check, std::mt19937_64& engine) {
    const std::size_t count = state.SigCount;
    const std::size_t tries = triesFor(count);
    detail::RecordCount* counted = detail::countedRecords(state);
    detail::SampledSig& sampled = state.caches().sampled;
    std::vector<TSigNode*> nodes;
    if (!counted) {
        nodes.reserve(count);
        for (TSigNode* n = state.SigHead; n; n = n->Next) nodes.push_back(n);
        if (nodes.size() != count) return std::nullopt;
    }
    for (std::size_t t = 0; t < tries; ++t) {
        const std::size_t index = drawBelow(engine, count);
        const char* text = nullptr;
        if (counted) {
            if (!counted->readRecord(index, sampled.text)) return std::nullopt;
            text = sampled.text;
        } else {
            text = nodes[index]->Text;
        }
        std::uint64_t hash = 0;
        if (!check.admits(text, hash)) continue;
        if (counted) {
            detail::releaseCount(state);
            sampled.node = {sampled.text, nullptr, nullptr};
            state.SigCurrent = &sampled.node;
        } else {
            state.SigCurrent = nodes[index];
        }
        return RulePick{true, hash, false};
    }
    return std::nullopt;
}

// Reads every sig and draws among those the rules admit.
RulePick fullPass(SigState& state, const PickRules& rules, const RuleCheck& check,
                  std::mt19937_64& engine) {
    if (detail::countedRecords(state)) detail::loadCountedDatabase(state, 0);
    struct Candidate {
        TSigNode* node;
        std::uint64_t hash;
    };
    std::vector<Candidate> admitted;
    std::vector<Candidate> used;  // fitting sigs already used in this round
    for (TSigNode* n = state.SigHead; n; n = n->Next) {
        std::uint64_t hash = 0;
        if (!rules.limits.admits(n->Text)) continue;
        if (rules.round) hash = sigHash(n->Text);
        (check.fresh(hash, false) ? admitted : used).push_back({n, hash});
    }
    bool newRound = false;
    if (admitted.empty() && !used.empty()) {
        // Every fitting sig was used: a new round, which does not begin with the last one.
        newRound = true;
        for (const Candidate& c : used)
            if (check.fresh(c.hash, true)) admitted.push_back(c);
        if (admitted.empty()) admitted = used;
    }
    if (admitted.empty()) return {};
    const Candidate& chosen = admitted[drawBelow(engine, admitted.size())];
    state.SigCurrent = chosen.node;
    return {true, chosen.hash, newRound};
}

}  // namespace

RulePick ChooseSigByRules(SigState& state, const PickRules& rules) {
    if (state.SigCount == 0) return {};
    const RuleCheck check(rules);
    std::mt19937_64 engine = seededDrawEngine(state.options);
    if (std::optional<RulePick> picked = sample(state, check, engine)) return *picked;
    return fullPass(state, rules, check, engine);
}

}  // namespace sigdata
