/*
 * Runs the DeMark countdown. Each candle, once the window holds the longer look-back's worth of
 * earlier candles, first advances the setup count. It then arms a side when a setup completes and
 * tests the candle as a countdown bar. Only after that does the candle join the window, so back(k)
 * always means k bars before the current one. The three public types differ only in the rule
 * passed in and in which of setup, signed countdown and direction they publish.
 */
#include "indicators/patterns/td_sequential.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// Zero is tested across every count before any limit, so a call holding both a zero and an
// oversized count reports the zero.
std::expected<void, core::IndicatorError> check_td_counts(std::initializer_list<std::uint64_t> ns) {
  if (auto ok = check_nonzero(ns); !ok) return ok;
  return check_max(ns);
}

std::expected<TdCountdownCore, core::IndicatorError> TdCountdownCore::create(TdCountdownRule rule,
                                                                             std::uint64_t setup_lookback,
                                                                             std::uint64_t setup_length,
                                                                             std::uint64_t countdown_lookback,
                                                                             std::uint64_t countdown_length) {
  if (auto ok = check_td_counts({setup_lookback, setup_length, countdown_lookback, countdown_length}); !ok)
    return std::unexpected(ok.error());
  return TdCountdownCore(rule, setup_lookback, setup_length, countdown_lookback, countdown_length);
}

// The window keeps max(setup_lookback, countdown_lookback) candles, enough for both back() reads;
// look-backs 4 and 2 keep 4.
TdCountdownCore::TdCountdownCore(TdCountdownRule rule, std::uint64_t setup_lookback, std::uint64_t setup_length,
                                 std::uint64_t countdown_lookback, std::uint64_t countdown_length)
    : rule_(rule),
      window_(std::max(setup_lookback, countdown_lookback)),
      setup_lookback_(setup_lookback),
      countdown_lookback_(countdown_lookback),
      countdown_length_(countdown_length),
      setup_{setup_length},
      countdown_close_(std::numeric_limits<double>::quiet_NaN()) {}

void TdCountdownCore::arm(Armed side) {
  // A setup held complete re-arms its own side without touching the counts.
  if (armed_ != side) {
    // Only a switch of side clears both countdowns and the stored close. A setup count stays
    // capped at its length, so it re-arms on each further bar of its run and must not restart the
    // count.
    buy_countdown_ = 0;
    sell_countdown_ = 0;
    countdown_close_ = std::numeric_limits<double>::quiet_NaN();
  }
  armed_ = side;
}

void TdCountdownCore::count(const core::Candle& c) {
  const core::Candle& far = back(countdown_lookback_);
  const bool buy = armed_ == Armed::Buy;
  std::uint64_t& n = buy ? buy_countdown_ : sell_countdown_;
  if (n >= countdown_length_) return;
  if (rule_ == TdCountdownRule::Combo) {
    const core::Candle& prev = back(1);
    // The combo bar also needs a close and a low below the previous bar's (closes and highs above
    // for sell), on top of the look-back test.
    const bool bar = buy ? (c.close < prev.close && c.close <= far.low && c.low <= prev.low)
                         : (c.close > prev.close && c.close >= far.high && c.high >= prev.high);
    if (bar) ++n;
    return;
  }
  if (!(buy ? c.close <= far.low : c.close >= far.high)) return;
  // The completing bar must also reach the close stored at length - 5.
  const bool last_ok = n + 1 < countdown_length_ || std::isnan(countdown_close_) ||
                       (buy ? c.low <= countdown_close_ : c.high >= countdown_close_);
  if (!last_ok) return;
  // Stores the close of the bar that becomes count length - 5; with length 13 that happens when n
  // is 7, on the eighth bar. Lengths under 6 never store, so the close stays NaN and the
  // completing bar passes.
  if (n + 6 == countdown_length_) countdown_close_ = c.close;
  ++n;
}

std::optional<TdCountdownCore::Values> TdCountdownCore::update(const core::Candle& c) {
  // The first window-capacity candles only fill the window; the first value comes on the next one,
  // matching warm_up().
  if (!window_.full()) {
    window_.push(c);
    return std::nullopt;
  }
  setup_.step(c.close, back(setup_lookback_).close);
  if (setup_.buy == setup_.length) arm(Armed::Buy);
  else if (setup_.sell == setup_.length) arm(Armed::Sell);
  // Counting runs on the arming bar itself, so the bar completing a setup can also be countdown
  // bar one.
  if (armed_ != Armed::None) count(c);
  window_.push(c);

  Values v{setup_.value(), 0.0, 0.0};
  if (armed_ == Armed::Buy) {
    v.countdown = static_cast<double>(buy_countdown_);
    v.direction = 1.0;
  } else if (armed_ == Armed::Sell) {
    v.countdown = -static_cast<double>(sell_countdown_);
    v.direction = -1.0;
  }
  return v;
}

std::expected<TdSequential, core::IndicatorError> TdSequential::create(std::uint64_t setup_lookback,
                                                                       std::uint64_t setup_length,
                                                                       std::uint64_t countdown_lookback,
                                                                       std::uint64_t countdown_length) {
  auto c = TdCountdownCore::create(TdCountdownRule::Sequential, setup_lookback, setup_length, countdown_lookback,
                                   countdown_length);
  if (!c) return std::unexpected(c.error());
  return TdSequential(std::move(*c));
}

// Writes setup, signed countdown and direction into out in output_names order and returns the
// setup; out is untouched while warming up.
std::optional<double> TdSequential::update(const core::Candle& c, std::span<double, 3> out) {
  const auto v = core_.update(c);
  if (!v) return std::nullopt;
  out[0] = v->setup;
  out[1] = v->countdown;
  out[2] = v->direction;
  return v->setup;
}

}  // namespace velmor::indicators
