#pragma once
// The Schaff trend cycle: a stochastic of the MACD line over p2 values,
// smoothed, then a stochastic of that smoothed line, smoothed again and
// clamped to [0, 100].
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"
#include "indicators/window_extremes.hpp"

namespace velmor::indicators {

class Stc {
 public:
  // The cycle length p2 is not bounded: both windows grow only as values
  // arrive.
  static std::expected<Stc, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                         std::uint64_t cycle, double factor);

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept;
  // The second-stage value as smoothed, before the clamp.
  std::optional<double> second_stage() const noexcept { return d2_; }

 private:
  Stc(std::uint64_t fast, std::uint64_t slow, std::uint64_t cycle, double factor)
      : fast_(fast), slow_(slow), macd_(cycle), stage_(cycle), slow_n_(slow), cycle_(cycle), factor_(factor) {}

  Ema fast_;
  Ema slow_;
  WindowExtremes macd_;   // the last p2 MACD values
  WindowExtremes stage_;  // the last p2 first-stage values
  std::optional<double> d1_;
  std::optional<double> d2_;
  std::uint64_t slow_n_;
  std::uint64_t cycle_;
  double factor_;
};

}  // namespace velmor::indicators
