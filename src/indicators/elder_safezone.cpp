/*
 * Computes Elder's safe-zone stop: each bar's drop below the previous low and rise above the
 * previous high, floored at 0, enter an n-bar window with running sums and counts of non-zero
 * entries. Once full, the mean non-zero penetration times m sets a stop below the low while long
 * or above the high while short, switching side when the close crosses it.
 */
#include "indicators/elder_safezone.hpp"

#include "core/numeric.hpp"
#include "indicators/adapter.hpp"
#include "indicators/window_sum.hpp"

namespace velmor::indicators {

std::expected<ElderSafeZone, core::IndicatorError> ElderSafeZone::create(std::uint64_t n, double m) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  if (auto ok = check_multiplier(m); !ok) return std::unexpected(ok.error());
  return ElderSafeZone(n, m);
}

void ElderSafeZone::push(Penetration p) {
  if (const auto old = window_.push(p)) {
    down_sum_ = down_sum_ - old->down;
    up_sum_ = up_sum_ - old->up;
    down_count_ -= old->down > 0.0 ? 1 : 0;
    up_count_ -= old->up > 0.0 ? 1 : 0;
  }
  down_sum_ = down_sum_ + p.down;
  up_sum_ = up_sum_ + p.up;
  down_count_ += p.down > 0.0 ? 1 : 0;
  up_count_ += p.up > 0.0 ? 1 : 0;
  // One overflowing penetration must not poison the sums after it leaves.
  recover_sum(down_sum_, window_, [](const Penetration& x) { return x.down; });
  recover_sum(up_sum_, window_, [](const Penetration& x) { return x.up; });
}

std::optional<double> ElderSafeZone::update(const core::Candle& c, std::span<double, 2> out) {
  // The first candle only records high and low, since no penetration exists yet.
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
  push({down > 0.0 ? down : 0.0, up > 0.0 ? up : 0.0});
  if (!window_.full()) return std::nullopt;
  // With no non-zero penetrations the mean is 0, so the stop sits on the low or high itself.
  const double avg_down = down_count_ == 0 ? 0.0 : down_sum_ / static_cast<double>(down_count_);
  const double avg_up = up_count_ == 0 ? 0.0 : up_sum_ / static_cast<double>(up_count_);
  const double close = c.close;
  // A direction of 0 marks the first full window, which starts long.
  if (direction_ == 0.0) {
    direction_ = 1.0;
    stop_ = c.low - avg_down * m_;
  } else if (direction_ > 0.0) {
    // While long the stop keeps the larger of old and new; a close below it flips short.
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
