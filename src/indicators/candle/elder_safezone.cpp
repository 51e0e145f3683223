/*
 * A stop-and-reverse over candles. Each bar's penetrations below the previous low and above the
 * previous high, with flags for whether they happened, go into an n-bar summing window. Their
 * averages over only the penetrating bars set how far the stop sits from the low or high.
 */
#include "indicators/candle/elder_safezone.hpp"

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<ElderSafeZone, core::IndicatorError> ElderSafeZone::create(std::uint64_t n, double m) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  if (auto ok = check_multiplier(m); !ok) return std::unexpected(ok.error());
  return ElderSafeZone(n, m);
}

std::optional<double> ElderSafeZone::update(const core::Candle& c, std::span<double, 2> out) {
  if (!primed_) {
    primed_ = true;
    prev_high_ = c.high;
    prev_low_ = c.low;
    return std::nullopt;
  }
  const double down = prev_low_ - c.low;
  const double up = c.high - prev_high_;
  prev_high_ = c.high;
  prev_low_ = c.low;
  // One overflowing penetration must not poison the sums after it leaves.
  window_.push_recovering({down > 0.0 ? down : 0.0, up > 0.0 ? up : 0.0});
  if (!window_.full()) return std::nullopt;
  const double down_count = window_.sum(2);
  const double up_count = window_.sum(3);
  // A side with no penetrating bar in the window averages 0, which puts the stop right at the
  // bar's low or high.
  const double avg_down = down_count == 0.0 ? 0.0 : window_.sum(0) / down_count;
  const double avg_up = up_count == 0.0 ? 0.0 : window_.sum(1) / up_count;
  const double close = c.close;
  // The first full window opens long. For example, low 100, average down 2 and m 2 put the stop at
  // 96.
  if (direction_ == 0.0) {
    direction_ = 1.0;
    stop_ = c.low - avg_down * m_;
  } else if (direction_ > 0.0) {
    // While long, the stop only rises. A close below it flips the indicator to short, with a fresh
    // stop above the high.
    stop_ = core::nan_max(stop_, c.low - avg_down * m_);
    if (stop_ > close) {
      direction_ = -1.0;
      stop_ = c.high + avg_up * m_;
    }
  } else {
    stop_ = core::nan_min(stop_, c.high + avg_up * m_);
    if (close > stop_) {
      direction_ = 1.0;
      stop_ = c.low - avg_down * m_;
    }
  }
  out[0] = stop_;
  out[1] = direction_;
  return stop_;
}

}  // namespace velmor::indicators
