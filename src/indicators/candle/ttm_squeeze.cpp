/*
 * The constructor precomputes the regression sums for x = 0..n-1. Each update feeds the close to
 * the Bollinger bands and the SMA, feeds the candle to the ATR, and pushes high, low and close
 * into the ring. Once the ATR, the bands and the middle all report, squeeze compares the bands
 * with the Keltner channel and momentum fits a line through the ring's closes.
 */
#include "indicators/candle/ttm_squeeze.hpp"

#include <cmath>
#include <limits>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

TtmSqueeze::TtmSqueeze(std::uint64_t period, double bb_multiplier, double kc_multiplier)
    : atr_(period), candles_(period), bands_(period, bb_multiplier), kc_middle_(period), kc_multiplier_(kc_multiplier) {
  const double n = static_cast<double>(period);
  // sum_x is n(n-1)/2 and the sum of x squared is (n-1)n(2n-1)/6, so the denominator is n times
  // that sum minus sum_x squared. For n = 3: sum_x 3, squares 5, denominator 15 - 9 = 6. With n =
  // 1 the denominator is 0, which is why create refuses periods below 2.
  sum_x_ = 0.5 * ((n - 1.0) * n);
  regression_denominator_ = n * (((2.0 * n - 1.0) * ((n - 1.0) * n)) / 6.0) - sum_x_ * sum_x_;
}

std::expected<TtmSqueeze, core::IndicatorError> TtmSqueeze::create(std::uint64_t period, double bb_multiplier,
                                                                   double kc_multiplier) {
  // The regression needs two points, so 0 and 1 share one message.
  if (period < 2)
    return std::unexpected(
        core::IndicatorError::invalid_period("TTM squeeze needs period >= 2 for the momentum regression"));
  if (auto ok = check_max({period}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_multiplier(bb_multiplier); !ok) return std::unexpected(ok.error());
  if (auto ok = check_multiplier(kc_multiplier); !ok) return std::unexpected(ok.error());
  return TtmSqueeze(period, bb_multiplier, kc_multiplier);
}

std::optional<double> TtmSqueeze::update(const core::Candle& c, std::span<double, 2> out) {
  candles_.push(Prices{c.high, c.low, c.close});
  const auto bands = bands_.update(c.close);
  const auto middle = kc_middle_.update(c.close);
  const auto atr = atr_.update(c);
  if (!atr || !bands || !middle) return std::nullopt;

  const double half_width = *atr * kc_multiplier_;
  const double kc_lower = *middle - half_width;
  const double kc_upper = half_width + *middle;
  // The squeeze is 1 only when both bands lie inside the channel, with equality allowed.
  const double squeeze = kc_lower <= bands->lower && bands->upper <= kc_upper ? 1.0 : 0.0;

  double hh = -std::numeric_limits<double>::infinity();
  double ll = std::numeric_limits<double>::infinity();
  candles_.for_each([&](const Prices& p) {
    hh = core::nan_max(hh, p.high);
    ll = core::nan_min(ll, p.low);
  });
  // The basis is the midpoint of the SMA and of the ring's highest-high/lowest-low midpoint.
  const double basis = core::overflow_safe_midpoint(*middle, core::overflow_safe_midpoint(hh, ll));
  double sum_y = 0.0;
  double sum_xy = 0.0;
  double x = 0.0;
  // x counts from 0 in the ring's visiting order, which is the order sum_x_ assumes.
  candles_.for_each([&](const Prices& p) {
    const double y = p.close - basis;
    sum_y += y;
    sum_xy += x * y;
    x += 1.0;
  });
  const double n = static_cast<double>(candles_.capacity());
  const double slope = (sum_xy * n - sum_y * sum_x_) / regression_denominator_;
  // This is the intercept plus (n-1) times the slope, the fitted value at the last x. Example: n =
  // 3 and y = 1, 2, 3 give sum_y 6, sum_xy 8, slope (24 - 18) / 6 = 1, intercept 1 and momentum 3.
  const double momentum = (sum_y - slope * sum_x_) / n + (n - 1.0) * slope;
  out[0] = squeeze;
  out[1] = momentum;
  return squeeze;
}

}  // namespace velmor::indicators
