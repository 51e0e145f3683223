/*
 * PivotWindow holds the last 2·wing+1 highs and lows and tests the middle candle. A pivot is
 * therefore known only wing candles after it forms. FractalChaosBands keeps the latest pivot high
 * and low. AndrewsPitchfork converts pivots to zero-based bar positions and keeps three
 * alternating ones. Once it holds three, it projects a median line and two parallels to the
 * current bar.
 */
#include "indicators/candle/fractal_pivots.hpp"

#include <utility>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

PivotWindow::PivotWindow(std::uint64_t wing)
    : window_(core::sat_add(core::sat_mul(wing, 2), 1)), wing_(wing) {}

std::expected<PivotWindow, Error> PivotWindow::create(std::uint64_t wing) {
  if (auto ok = check_period(wing); !ok) return std::unexpected(ok.error());
  return PivotWindow(wing);
}

std::optional<PivotWindow::Test> PivotWindow::step(const core::Candle& c) {
  window_.push(Bar{c.high, c.low});
  if (!window_.full()) return std::nullopt;
  const std::size_t mid = static_cast<std::size_t>(wing_);
  const Bar m = window_.at(mid);
  // Both tests start true and fail on any neighbour. The comparisons are strict, so with wing 1
  // and highs 10, 12, 12 the middle candle is not a pivot high.
  Test t{true, true, m.high, m.low};
  for (std::size_t i = 0; i < window_.size(); ++i) {
    if (i == mid) continue;
    const Bar& b = window_.at(i);
    t.is_high = t.is_high && b.high < m.high;
    t.is_low = t.is_low && m.low < b.low;
    if (!t.is_high && !t.is_low) break;
  }
  return t;
}

std::expected<FractalChaosBands, Error> FractalChaosBands::create(std::uint64_t wing) {
  auto w = PivotWindow::create(wing);
  if (!w) return std::unexpected(w.error());
  return FractalChaosBands(std::move(*w));
}

std::optional<double> FractalChaosBands::update(const core::Candle& c, std::span<double, 2> out) {
  const auto t = window_.step(c);
  if (!t) return std::nullopt;
  if (t->is_high) last_high_ = t->high;
  if (t->is_low) last_low_ = t->low;
  // Each side updates on its own; the bands start only after both a pivot high and a pivot low
  // have appeared.
  if (!last_high_ || !last_low_) return std::nullopt;
  out[0] = *last_high_;
  out[1] = *last_low_;
  return out[0];
}

std::expected<AndrewsPitchfork, Error> AndrewsPitchfork::create(std::uint64_t wing) {
  auto w = PivotWindow::create(wing);
  if (!w) return std::unexpected(w.error());
  return AndrewsPitchfork(std::move(*w));
}

void AndrewsPitchfork::add(Pivot p) {
  if (count_ > 0) {
    Pivot& last = pivots_[count_ - 1];
    if (last.is_high == p.is_high) {
      // The same side again keeps the more extreme price, at its new bar.
      if (p.is_high ? p.price > last.price : p.price < last.price) last = p;
      return;
    }
  }
  // Full with a new side: the oldest pivot shifts out so the three stay in bar order.
  if (count_ == pivots_.size()) {
    pivots_[0] = pivots_[1];
    pivots_[1] = pivots_[2];
    --count_;
  }
  pivots_[count_++] = p;
}

std::optional<double> AndrewsPitchfork::update(const core::Candle& c, std::span<double, 3> out) {
  ++bars_seen_;
  const auto t = window_.step(c);
  // A candle that tests as both high and low is skipped, since it cannot alternate with the
  // previous pivot.
  if (t && t->is_high != t->is_low) {
    // Zero-based index of the middle candle: wing 2 after five bars gives 2.
    const double x = static_cast<double>(bars_seen_ - window_.wing() - 1);
    add(t->is_high ? Pivot{x, t->high, true} : Pivot{x, t->low, false});
  }
  if (count_ != 3) return std::nullopt;
  const double x0 = pivots_[0].x, y0 = pivots_[0].price;
  const double x1 = pivots_[1].x, y1 = pivots_[1].price;
  const double x2 = pivots_[2].x, y2 = pivots_[2].price;
  const double mx = core::overflow_safe_midpoint(x1, x2);
  const double my = core::overflow_safe_midpoint(y1, y2);
  // The median runs from pivot 0 through the midpoint of pivots 1 and 2. Pivots (0, 100), (10,
  // 120) and (20, 110) give slope 1, offsets +10 and -10, and at bar 30 the outputs 130, 140 and
  // 120.
  const double slope = (my - y0) / (mx - x0);
  const double t_now = static_cast<double>(bars_seen_ - 1);
  const double median = (t_now - x0) * slope + y0;
  const double o1 = y1 - ((x1 - x0) * slope + y0);
  const double o2 = y2 - ((x2 - x0) * slope + y0);
  out[0] = median;
  out[1] = core::nan_max(o1, o2) + median;
  out[2] = core::nan_min(o1, o2) + median;
  return median;
}

}  // namespace velmor::indicators
