#include "sigdata/random_draw.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

#include "sigdata/sig_reports.h"

namespace sigdata {
namespace {

std::uint64_t timeOfDaySeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

std::mt19937_64 seededDrawEngine(const SigOptions& options) {
    const std::function<std::uint64_t()>& seed = options.randomSeed;
    return std::mt19937_64(seed ? seed() : timeOfDaySeed());
}

std::size_t drawBelow(std::mt19937_64& engine, std::size_t count) {
    // The distribution rejects instead of taking a modulo, so every sig is as likely as any other.
    std::uniform_int_distribution<std::size_t> draw(0, count - 1);
    return draw(engine);
}

std::size_t drawSigIndex(const SigOptions& options, std::size_t count) {
    std::mt19937_64 engine = seededDrawEngine(options);
    return drawBelow(engine, count);
}

}  // namespace sigdata
