/*
 * Builds the two Wilder cores. Rsi checks its period and finishes its seed averages here, and
 * RviVolatility runs its whole step here, feeding the window's standard deviation into up and down
 * averages. Both sum their first n values, divide once by n and then smooth, and both map the two
 * averages to 0 to 100 with ratio_index.
 */
#include "indicators/close/wilder.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {
namespace {

// Prints the caller's name and aborts when ok is false, so a bad period stops the program instead
// of being returned as an error.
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
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Rsi(n);
}

bool Rsi::seed(double gain, double loss) {
  gain_seed_ = gain_seed_ + gain;
  loss_seed_ = loss_seed_ + loss;
  // Example with n = 3: moves of +2, -1 and +1 give averages of 1 and 1/3, and an index of 75.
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
  // Equal closes count as neither up nor down, so both get 0.
  const double up = x > prev ? sd : 0.0;
  const double down = x < prev ? sd : 0.0;
  prev_ = x;
  if (averaged_) {
    avg_up_ = std::fma(avg_up_, n_minus_1_, up) / n_;
    avg_down_ = std::fma(avg_down_, n_minus_1_, down) / n_;
  } else {
    up_seed_ = up_seed_ + up;
    down_seed_ = down_seed_ + down;
    // The window fills on the n-th input and seeding needs n full-window steps, so with n = 2 the
    // first value comes on the third input.
    if (++seeds_ < period_) return std::nullopt;
    avg_up_ = up_seed_ / n_;
    avg_down_ = down_seed_ / n_;
    averaged_ = true;
  }
  const double v = ratio_index(avg_up_, avg_down_);
  last_ = v;
  return v;
}

}  // namespace velmor::indicators
