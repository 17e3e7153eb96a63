/*
 * Keeps one bit per command, so that whole sets are joined, subtracted and compared with bit
 * operations. The += and -= operators forward to EnableCmd and DisableCmd, and the binary
 * operators build on a copy of their left operand.
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

// A set of the commands 0..255, the ones that can be disabled.

namespace tv {

class TCommandSet {
  public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<std::uint16_t> commands);

    // Commands above 255 are never in a set: they cannot be disabled.
    bool Has(std::uint16_t command) const { return command < 256 && bits_.test(command); }
    bool IsEmpty() const { return bits_.none(); }

    void EnableCmd(std::uint16_t command);
    void DisableCmd(std::uint16_t command);
    void EnableCmd(const TCommandSet& commands) { bits_ |= commands.bits_; }
    // Clears the commands named and leaves the others: {4, 5} less {5, 6} is {4}.
    void DisableCmd(const TCommandSet& commands) { bits_ &= ~commands.bits_; }

    TCommandSet& operator+=(std::uint16_t command) {
        EnableCmd(command);
        return *this;
    }
    TCommandSet& operator-=(std::uint16_t command) {
        DisableCmd(command);
        return *this;
    }
    TCommandSet& operator+=(const TCommandSet& s) {
        EnableCmd(s);
        return *this;
    }
    TCommandSet& operator-=(const TCommandSet& s) {
        DisableCmd(s);
        return *this;
    }
    // The left operand is taken by value, so += changes the copy and not the caller's set.
    friend TCommandSet operator+(TCommandSet a, std::uint16_t c) { return a += c; }
    friend TCommandSet operator-(TCommandSet a, std::uint16_t c) { return a -= c; }
    friend TCommandSet operator|(TCommandSet a, const TCommandSet& b) { return a += b; }
    // Keeps what both sets hold: {4, 5} & {5, 6} is {5}.
    friend TCommandSet operator&(TCommandSet a, const TCommandSet& b) {
        a.bits_ &= b.bits_;
        return a;
    }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

    // Every command 0..255.
    static TCommandSet All();

  private:
    std::bitset<256> bits_;
};

}  // namespace tv
