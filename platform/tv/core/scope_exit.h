#pragma once

#include <utility>

namespace tv {

// Runs a function when the scope ends, by a return or by an exception: for undoing what a modal
// run set up, however the run ends.
template <typename F>
class ScopeExit {
  public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    F f_;
};

}  // namespace tv
