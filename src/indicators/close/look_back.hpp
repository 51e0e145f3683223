#pragma once
// The look-back state shared by Mom, Roc, Rocp, Rocr, Rocr100, LogReturn
// (and the open-interest momentum, which keeps open interest in it): the
// last n + 1 accepted inputs, so the oldest is the one n bars back; and the
// type shape of a look-back rule.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class LookBack {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<LookBack, core::IndicatorError> create(std::uint64_t n);

  // Appends x (the oldest leaving once n + 1 are held); true once the window
  // holds n + 1 values, that is once oldest() is the input n bars back.
  bool push(double x) {
    window_.push(x);
    return window_.full();
  }
  double oldest() const noexcept { return window_.oldest(); }
  // Keeps v as the last value and returns it.
  double keep(double v) noexcept {
    last_ = v;
    return v;
  }

  std::uint64_t period() const noexcept { return n_; }
  std::uint64_t warm_up() const noexcept { return n_ + 1; }
  std::optional<double> last_value() const noexcept { return last_; }
  const RingWindow& window() const noexcept { return window_; }

 private:
  explicit LookBack(std::uint64_t n) : window_(n + 1), n_(n) {}

  std::optional<double> last_;
  RingWindow window_;
  std::uint64_t n_;
};

// A look-back type: Rule::accepts(close) guards the input, Rule::value(close,
// oldest) gives the value once the close n bars back is known.
template <class Rule>
class LookBackIndicator {
 public:
  explicit LookBackIndicator(LookBack s) : state_(std::move(s)) {}
  static std::expected<LookBackIndicator, core::IndicatorError> create(std::uint64_t n) {
    auto s = LookBack::create(n);
    if (!s) return std::unexpected(s.error());
    return LookBackIndicator(std::move(*s));
  }

  std::optional<double> update(double x) {
    if (!Rule::accepts(x)) return std::nullopt;
    if (!state_.push(x)) return std::nullopt;
    return state_.keep(Rule::value(x, state_.oldest()));
  }

  std::uint64_t warm_up() const noexcept { return state_.warm_up(); }
  const LookBack& state() const noexcept { return state_; }

 private:
  LookBack state_;
};

struct FiniteClose {
  static bool accepts(double x) { return std::isfinite(x); }
};

}  // namespace velmor::indicators
