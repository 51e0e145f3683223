#pragma once
// Reflex and Trendflex: a super smoother of half the period, then how far
// its newest value stands from the n before it (Reflex measures from the
// line through the window's ends, Trendflex from the newest value), scaled
// by the root of an exponential mean square. O(n) per close.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/ehlers_steps.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// The state both types start from, built by one constructor.
class FlexState {
 public:
  static std::expected<FlexState, core::IndicatorError> create(std::uint64_t n);

  // The normalised value of the summed deviations s once the window holds
  // n + 1 smoother outputs; Sum adds up the deviations from the window.
  template <class Sum>
  std::optional<double> update(double x, Sum sum) {
    window_.push(smoother_.step(x));
    if (!window_.full()) return std::nullopt;
    double s = sum(window_, n_, nf_);
    s = s / nf_;
    ms_ = ms_ * 0.96 + (0.04 * s) * s;
    return ms_ > 0.0 ? s / std::sqrt(ms_) : 0.0;
  }
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit FlexState(std::uint64_t n)
      : smoother_(static_cast<double>(n) * 0.5), window_(n + 1), n_(n), nf_(static_cast<double>(n)) {}

  SuperSmootherStep smoother_;
  RingWindow window_;  // the last n + 1 smoother outputs
  std::uint64_t n_;
  double nf_;
  double ms_ = 0.0;
};

class Reflex {
 public:
  static std::expected<Reflex, core::IndicatorError> create(std::uint64_t n) {
    auto s = FlexState::create(n);
    if (!s) return std::unexpected(s.error());
    return Reflex(*s);
  }
  std::optional<double> update(double x) {
    return state_.update(x, [](const RingWindow& w, std::uint64_t n, double nf) {
      const double last = w.newest();
      const double slope = (w.oldest() - last) / nf;
      double s = 0.0;
      for (std::uint64_t i = 1; i <= n; ++i)
        s += (static_cast<double>(i) * slope + last) - w.before_newest(static_cast<std::size_t>(i));
      return s;
    });
  }
  std::uint64_t warm_up() const noexcept { return state_.warm_up(); }

 private:
  explicit Reflex(FlexState s) : state_(s) {}
  FlexState state_;
};

class Trendflex {
 public:
  static std::expected<Trendflex, core::IndicatorError> create(std::uint64_t n) {
    auto s = FlexState::create(n);
    if (!s) return std::unexpected(s.error());
    return Trendflex(*s);
  }
  std::optional<double> update(double x) {
    return state_.update(x, [](const RingWindow& w, std::uint64_t n, double) {
      const double last = w.newest();
      double s = 0.0;
      for (std::uint64_t i = 1; i <= n; ++i) s += last - w.before_newest(static_cast<std::size_t>(i));
      return s;
    });
  }
  std::uint64_t warm_up() const noexcept { return state_.warm_up(); }

 private:
  explicit Trendflex(FlexState s) : state_(s) {}
  FlexState state_;
};

}  // namespace velmor::indicators
