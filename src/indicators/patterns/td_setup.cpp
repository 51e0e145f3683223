/*
 * Drives the setup count through TdSetupWindow and builds price levels from it. TdLines and
 * TdRiskLevel both read whether a run was already under way before stepping the window, then
 * update that run's extreme on each buy or sell bar. Because the count stays capped at its length,
 * every further bar of a completed run rewrites the level. Each reports nothing until its first
 * level exists, then NaN for the level still missing.
 */
#include "indicators/patterns/td_setup.hpp"

#include <cmath>
#include <limits>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

std::expected<TdSetupWindow, core::IndicatorError> TdSetupWindow::create(std::uint64_t setup_lookback,
                                                                         std::uint64_t setup_length) {
  if (auto ok = check_td_counts({setup_lookback, setup_length}); !ok) return std::unexpected(ok.error());
  return TdSetupWindow(setup_lookback, setup_length);
}

std::expected<TdSetup, core::IndicatorError> TdSetup::create(std::uint64_t setup_lookback,
                                                             std::uint64_t setup_length) {
  auto s = TdSetupWindow::create(setup_lookback, setup_length);
  if (!s) return std::unexpected(s.error());
  return TdSetup(std::move(*s));
}

std::expected<TdLines, core::IndicatorError> TdLines::create(std::uint64_t setup_lookback,
                                                             std::uint64_t setup_length) {
  auto s = TdSetupWindow::create(setup_lookback, setup_length);
  if (!s) return std::unexpected(s.error());
  TdLines t(std::move(*s));
  // run_high_ and run_low_ have no default, so they start at -inf and +inf, the same values that a
  // bar of the other kind or a neutral bar leaves.
  t.run_high_ = -kInf;
  t.run_low_ = kInf;
  return t;
}

std::optional<double> TdLines::update(const core::Candle& c, std::span<double, 2> out) {
  // Read before step(): a nonzero count here means this bar continues a run rather than starting
  // one, since a bar of the other kind zeroes it.
  const bool buy_run = setup_.count().buy > 0;
  const bool sell_run = setup_.count().sell > 0;
  const auto bar = setup_.step(c.close);
  if (!bar) return std::nullopt;
  const TdSetupCount& n = setup_.count();
  switch (*bar) {
    case TdSetupCount::Bar::Buy:
      // Every bar of the run widens the extreme and redraws a completed line.
      run_high_ = buy_run ? core::nan_max(run_high_, c.high) : c.high;
      run_low_ = kInf;
      if (n.buy == n.length) resistance_ = run_high_;
      break;
    case TdSetupCount::Bar::Sell:
      run_low_ = sell_run ? core::nan_min(run_low_, c.low) : c.low;
      run_high_ = -kInf;
      if (n.sell == n.length) support_ = run_low_;
      break;
    case TdSetupCount::Bar::Neutral:
      run_high_ = -kInf;
      run_low_ = kInf;
      break;
  }
  if (!resistance_ && !support_) return std::nullopt;
  out[0] = resistance_.value_or(kNaN);
  out[1] = support_.value_or(kNaN);
  // Returns the resistance, which is NaN while only support is drawn.
  return out[0];
}

std::expected<TdRiskLevel, core::IndicatorError> TdRiskLevel::create(std::uint64_t setup_lookback,
                                                                     std::uint64_t setup_length) {
  auto s = TdSetupWindow::create(setup_lookback, setup_length);
  if (!s) return std::unexpected(s.error());
  return TdRiskLevel(std::move(*s));
}

std::optional<double> TdRiskLevel::update(const core::Candle& c, std::span<double, 2> out) {
  const bool buy_run = setup_.count().buy > 0;
  const bool sell_run = setup_.count().sell > 0;
  const auto bar = setup_.step(c.close);
  // True range: previous close 10, high 12 and low 11 give max(1, 2, 1) = 2.
  double range = c.high - c.low;
  if (previous_) {
    range = core::nan_max(range, std::fabs(c.high - previous_->close));
    range = core::nan_max(range, std::fabs(c.low - previous_->close));
  }
  // Saved before the warm-up test so the first counted bar already has a previous close.
  previous_ = c;
  if (!bar) return std::nullopt;
  const TdSetupCount& n = setup_.count();
  if (*bar == TdSetupCount::Bar::Buy) {
    // On equal lows the earlier bar keeps the level and its range.
    if (!(buy_run && c.low >= risk_low_)) {
      risk_low_ = c.low;
      risk_low_range_ = range;
    }
    if (n.buy == n.length) buy_risk_ = risk_low_ - risk_low_range_;
  } else if (*bar == TdSetupCount::Bar::Sell) {
    if (!(sell_run && c.high <= risk_high_)) {
      risk_high_ = c.high;
      risk_high_range_ = range;
    }
    if (n.sell == n.length) sell_risk_ = risk_high_ + risk_high_range_;
  }
  // A neutral bar changes neither level. The next buy or sell bar then starts a new run, since
  // step() zeroed both counts.
  if (!buy_risk_ && !sell_risk_) return std::nullopt;
  out[0] = buy_risk_.value_or(kNaN);
  out[1] = sell_risk_.value_or(kNaN);
  return out[0];
}

}  // namespace velmor::indicators
