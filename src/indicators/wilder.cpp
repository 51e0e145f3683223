/*
 * Wilder-style smoothing for Rsi, RviVolatility and Adx. Each one seeds with the plain mean of its
 * first `period` terms, or the plain sum for Adx's directional sums. After that, the old value
 * keeps (n-1)/n of its weight against each new term. Constructors abort through require_period on
 * a bad period, while Rsi::create refuses zero and values above core::MAX_PERIOD with an error
 * before constructing.
 */
#include "indicators/wilder.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/indicator.hpp"

namespace velmor::indicators {
namespace {

// Returns only when ok holds; otherwise it names the indicator on stderr and ends the process.
void require_period(bool ok, const char* what) {
  if (ok) return;
  std::fputs(what, stderr);
  std::fputs(": period outside its valid range\n", stderr);
  std::abort();
}

}  // namespace

Rsi::Rsi(std::uint64_t n)
    : period_(n),
      weight_(static_cast<double>(n - 1)),
      reciprocal_(1.0 / static_cast<double>(n)) {
  require_period(n >= 1 && n <= core::MAX_PERIOD, "Rsi");
}

std::expected<Rsi, core::IndicatorError> Rsi::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Rsi(n);
}

// Returns false until the period-th call, which turns the summed gains and losses into their
// means; period 3 with gains 1, 0, 2 gives avg_gain_ 1.
bool Rsi::seed(double gain, double loss) {
  gain_seed_ = gain_seed_ + gain;
  loss_seed_ = loss_seed_ + loss;
  if (++seeds_ < period_) return false;
  const double n = static_cast<double>(period_);
  avg_gain_ = gain_seed_ / n;
  avg_loss_ = loss_seed_ / n;
  seeded_ = true;
  return true;
}

RviVolatility::RviVolatility(std::uint64_t n)
    : window_(n), period_(n), n_(static_cast<double>(n)), n_minus_1_(static_cast<double>(n) + -1.0) {
  // With n = 1 the first full window would come before any previous close.
  require_period(n >= 2, "RviVolatility");
}

// A non-finite input changes no state. The window's standard deviation counts as up when the close
// rose and down when it fell. The seed needs `period` such terms after the window fills, so with n
// = 2 the first value comes on the third finite input.
std::optional<double> RviVolatility::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) {
    prev_ = x;
    return std::nullopt;
  }
  // With n >= 2 an earlier input has always set the previous close.
  const double prev = *prev_;
  const double sd = std::sqrt(window_.variance());
  const double up = x > prev ? sd : 0.0;
  const double down = x < prev ? sd : 0.0;
  prev_ = x;
  if (averaged_) {
    avg_up_ = std::fma(avg_up_, n_minus_1_, up) / n_;
    avg_down_ = std::fma(avg_down_, n_minus_1_, down) / n_;
  } else {
    up_seed_ = up_seed_ + up;
    down_seed_ = down_seed_ + down;
    if (++seeds_ < period_) return std::nullopt;
    avg_up_ = up_seed_ / n_;
    avg_down_ = down_seed_ / n_;
    averaged_ = true;
  }
  const double v = ratio_index(avg_up_, avg_down_);
  last_ = v;
  return v;
}

Adx::Adx(std::uint64_t n)
    : period_(n), n_(static_cast<double>(n)), n_minus_1_(-1.0 + static_cast<double>(n)) {
  require_period(n >= 1 && n <= core::MAX_PERIOD, "Adx");
}

// The first candle is only kept as the previous bar. Smoothing is seeded on candles 2 to n+1, and
// the ADX by n DX values after that, so the first result comes on candle 2n (28 for n = 14).
std::optional<AdxValue> Adx::update(const core::Candle& c) {
  if (!prev_) {
    prev_ = c;
    return std::nullopt;
  }
  const double ph = prev_->high;
  const double pl = prev_->low;
  const double pc = prev_->close;
  prev_ = c;

  double tr = c.high - c.low;
  tr = std::fmax(tr, std::fabs(c.high - pc));
  tr = std::fmax(tr, std::fabs(c.low - pc));
  const double up = c.high - ph;
  const double down = pl - c.low;
  // An equal move in both directions, or no positive move, leaves both directional movements at
  // zero.
  const double plus_dm = up > down && up > 0.0 ? up : 0.0;
  const double minus_dm = down > up && down > 0.0 ? down : 0.0;

  if (smoothed_) {
    tr_s_ = tr + (tr_s_ - tr_s_ / n_);
    plus_s_ = plus_dm + (plus_s_ - plus_s_ / n_);
    minus_s_ = minus_dm + (minus_s_ - minus_s_ / n_);
  } else {
    tr_sum_ = tr + tr_sum_;
    plus_sum_ = plus_dm + plus_sum_;
    minus_sum_ = minus_dm + minus_sum_;
    if (++seed_count_ < period_) return std::nullopt;
    tr_s_ = tr_sum_;
    plus_s_ = plus_sum_;
    minus_s_ = minus_sum_;
    smoothed_ = true;
  }

  if (tr_s_ == 0.0) {
    plus_di_ = 0.0;
    minus_di_ = 0.0;
  } else {
    plus_di_ = (plus_s_ * 100.0) / tr_s_;
    minus_di_ = (minus_s_ * 100.0) / tr_s_;
  }
  const double s = plus_di_ + minus_di_;
  // +DI 25 and -DI 15 give DX 100*10/40 = 25; when both are zero, DX is 0 rather than a division
  // by zero.
  const double dx = s == 0.0 ? 0.0 : std::fabs(plus_di_ - minus_di_) * 100.0 / s;

  if (adx_) {
    const double weighted = n_minus_1_ * *adx_;
    adx_ = (dx + weighted) / n_;
  } else {
    dx_seed_ = dx_seed_ + dx;
    if (++dx_seeds_ < period_) return std::nullopt;
    adx_ = dx_seed_ / n_;
  }
  return AdxValue{plus_di_, minus_di_, *adx_};
}

}  // namespace velmor::indicators
