/*
 * Two true-range measures, each remembering the last close between calls. ChoppinessIndex compares
 * an n-bar true-range sum with the window's high-low span on a log scale. VolatilityRatio seeds a
 * plain mean of n true ranges, then divides each new true range by an exponential average.
 */
#include "indicators/candle/choppiness_index.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/atr_state.hpp"

namespace velmor::indicators {

ChoppinessIndex::ChoppinessIndex(std::uint64_t n)
    : true_ranges_(n), highs_(n), lows_(n), n_(n), log_n_(std::log10(static_cast<double>(n))) {}

std::expected<ChoppinessIndex, core::IndicatorError> ChoppinessIndex::create(std::uint64_t n) {
  // An n of 1 would make log_n_ zero and an n of 0 would make it infinite, so the formula could
  // not divide by it.
  if (n < 2) return std::unexpected(core::IndicatorError::invalid_period("choppiness index needs period >= 2"));
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return ChoppinessIndex(n);
}

std::optional<double> ChoppinessIndex::update(const core::Candle& c) {
  // The first candle has no previous close, so its bar range stands in.
  const double tr = prev_close_ ? true_range(c, *prev_close_) : c.high - c.low;
  prev_close_ = c.close;
  true_ranges_.push_recovering(tr);
  highs_.push(c.high);
  lows_.push(c.low);
  if (!true_ranges_.full()) return std::nullopt;
  const double span = highs_.max() - lows_.min();
  if (span == 0.0) return 100.0;
  // For example, n 10, a true-range sum of 20 and a span of 10 give log10(2) * 100 / 1, about
  // 30.1.
  return (std::log10(true_ranges_.sum() / span) * 100.0) / log_n_;
}

std::expected<VolatilityRatio, core::IndicatorError> VolatilityRatio::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return VolatilityRatio(n);
}

std::optional<double> VolatilityRatio::update(const core::Candle& c) {
  const auto prev = prev_close_;
  prev_close_ = c.close;
  if (!prev) return std::nullopt;
  const double tr = true_range(c, *prev);
  if (!average_) {
    seed_sum_ += tr;
    if (++seed_count_ == n_) average_ = seed_sum_ / divisor_;
    return std::nullopt;
  }
  // The ratio uses the average from before this bar joins it. For example, n 3 (alpha 0.5),
  // average 2 and true range 4 give 2, and then the average becomes 3.
  const double ratio = *average_ > 0.0 ? tr / *average_ : 0.0;
  average_ = *average_ * (1.0 - alpha_) + tr * alpha_;
  return ratio;
}

std::uint64_t VolatilityRatio::warm_up() const noexcept { return core::sat_add(n_, 2); }

}  // namespace velmor::indicators
