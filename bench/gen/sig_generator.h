#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// The shape of the generated sigs: 20 to 1200 bytes, mean about 206; about a third carry CR LF line
// breaks inside; about one in ten has UTF-8 words. The same seed gives the same sigs on every
// machine (no std:: distributions, whose results differ between libraries).
inline constexpr std::size_t kMinSigBytes = 20;
inline constexpr std::size_t kMaxSigBytes = 1200;

class SigGenerator {
  public:
    explicit SigGenerator(std::uint64_t seed);

    // The next sig: never a NUL or a byte 26, never a lone CR at its end.
    std::string next();

  private:
    std::uint64_t nextRandom();
    std::uint64_t below(std::uint64_t bound);
    std::size_t drawLength();

    std::uint64_t state_;
};

}  // namespace bench
