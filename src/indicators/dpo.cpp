#include "indicators/dpo.hpp"

#include <algorithm>
#include <cmath>

namespace velmor::indicators {

Dpo::Dpo(std::uint64_t n)
    : closes_(std::max(n, n / 2 + 2) + 1),
      n_(n),
      shift_(n / 2 + 1),
      width_(std::max(n, n / 2 + 2)),
      divisor_(static_cast<double>(n)) {}

std::expected<Dpo, core::IndicatorError> Dpo::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Dpo(n);
}

std::uint64_t Dpo::held() const noexcept { return std::min(closes_.size(), width_); }

std::optional<double> Dpo::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // The window keeps width + 1 slots, so the append below drops the oldest
  // only once width + 1 are held: the drop after the previous append.
  closes_.push(x);
  sum_ = x + sum_;
  ++since_resum_;
  if (closes_.size() > n_) sum_ = sum_ - closes_.before_newest(n_);
  if (since_resum_ == n_) {
    const std::uint64_t held_now = held();
    const std::uint64_t take = std::min(n_, held_now);
    double s = -0.0;
    for (std::uint64_t k = take; k-- > 0;) s += closes_.before_newest(k);
    sum_ = s;
    since_resum_ = 0;
  }
  if (held() < width_) return std::nullopt;
  last_ = closes_.before_newest(shift_) - sum_ / divisor_;
  return last_;
}

}  // namespace velmor::indicators
