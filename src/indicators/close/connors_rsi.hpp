#pragma once
// Connors RSI: the mean of the price RSI, the RSI of the up/down streak and
// the percent rank of the latest one-bar return among the last p2 returns.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/wilder.hpp"

namespace velmor::indicators {

class ConnorsRsi {
 public:
  // All three must be non-zero; p0 and p1 are bounded by their RSIs, p2 is
  // not (its window grows only as returns arrive).
  static std::expected<ConnorsRsi, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1,
                                                                std::uint64_t p2);

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept;
  std::optional<double> last_value() const noexcept { return last_; }
  double streak() const noexcept { return streak_; }
  const RingWindow& returns() const noexcept { return returns_; }

 private:
  ConnorsRsi(const Rsi& price, const Rsi& streak, std::uint64_t p0, std::uint64_t p1, std::uint64_t p2)
      : price_rsi_(price), streak_rsi_(streak), returns_(p2), p0_(p0), p1_(p1), p2_(p2) {}

  Rsi price_rsi_;
  Rsi streak_rsi_;
  std::optional<double> prev_;
  std::optional<double> last_;
  RingWindow returns_;
  std::uint64_t p0_;
  std::uint64_t p1_;
  std::uint64_t p2_;
  double streak_ = 0.0;
};

}  // namespace velmor::indicators
