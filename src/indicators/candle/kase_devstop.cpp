/*
 * Keeps a rolling mean and sample deviation of the two-bar range. A stop sits that many deviations
 * behind the extreme of the current side, and the side flips when the close crosses the stop. The
 * first candle is only stored, and output begins once n ranges are held.
 */
#include "indicators/candle/kase_devstop.hpp"

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<KaseDevStop, core::IndicatorError> KaseDevStop::create(std::uint64_t n, double m) {
  if (auto ok = check_min_period(n, 2, "Kase DevStop period must be >= 2"); !ok) return std::unexpected(ok.error());
  if (auto ok = check_multiplier(m); !ok) return std::unexpected(ok.error());
  return KaseDevStop(n, m);
}

std::optional<double> KaseDevStop::update(const core::Candle& c, std::span<double, 2> out) {
  if (!prev_) {
    prev_ = c;
    return std::nullopt;
  }
  // Prior bar high 10, low 8 and current high 11, low 9 give a range of 3.
  const double range = core::nan_max(c.high, prev_->high) - core::nan_min(c.low, prev_->low);
  prev_ = c;
  // prev_ is already replaced, so the two-bar chain continues while the window fills.
  if (!ranges_.push(range)) return std::nullopt;
  const double dev = ranges_.mean() + m_ * ranges_.sample_deviation();
  // The first answer always starts long, with the stop at the high minus dev.
  if (direction_ == 0.0) {
    direction_ = 1.0;
    extreme_ = c.high;
    stop_ = c.high - dev;
  } else if (direction_ > 0.0) {
    extreme_ = core::nan_max(extreme_, c.high);
    // While long the stop only rises, even if dev widens.
    stop_ = core::nan_max(stop_, extreme_ - dev);
    if (stop_ > c.close) {
      direction_ = -1.0;
      extreme_ = c.low;
      // The new short starts from this candle's low, ignoring the old extreme.
      stop_ = c.low + dev;
    }
  } else {
    extreme_ = core::nan_min(extreme_, c.low);
    // Mirror of the long side: the stop only falls.
    stop_ = core::nan_min(stop_, extreme_ + dev);
    if (c.close > stop_) {
      direction_ = 1.0;
      extreme_ = c.high;
      stop_ = c.high - dev;
    }
  }
  out[0] = stop_;
  out[1] = direction_;
  return stop_;
}

}  // namespace velmor::indicators
