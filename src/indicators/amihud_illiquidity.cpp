#include "indicators/amihud_illiquidity.hpp"

#include <cmath>

#include "indicators/window_sum.hpp"

namespace velmor::indicators {

std::expected<AmihudIlliquidity, core::IndicatorError> AmihudIlliquidity::create(std::uint64_t window) {
  auto s = ReturnWindow::create(window);
  if (!s) return std::unexpected(s.error());
  return AmihudIlliquidity(std::move(*s));
}

void AmihudIlliquidity::push(const core::TradePrint& p) {
  if (p.size == 0.0) return;
  ReturnWindow& s = terms_;
  if (!s.prev) {
    s.prev = p.price;
    return;
  }
  const double r = std::log(p.price / *s.prev);
  s.prev = p.price;
  const double term = std::fabs(r) / (p.price * p.size);
  if (const auto old = s.window.push(term)) s.sum = s.sum - *old;
  s.sum = s.sum + term;
  if (++s.updates == s.period) {
    s.sum = window_sum(s.window);
    s.updates = 0;
  } else {
    // An infinite term must not leave NaN behind once it has gone.
    recover_sum(s.sum, s.window);
  }
}

// Zero-size prints leave the sum alone, so the value after the bar's last
// print is the window mean as it stands.
std::optional<double> AmihudIlliquidity::update(const TradesBar& bar) {
  for (const auto& p : bar.trades) push(p);
  if (!terms_.window.full()) return std::nullopt;
  return terms_.sum / static_cast<double>(terms_.period);
}

// Only the value after the bar's last print is reported, so the covariance
// is taken once per bar.
std::optional<double> RollMeasure::update(const TradesBar& bar) {
  for (const auto& p : bar.trades) {
    if (prev_) changes_.push(p.price - *prev_);
    prev_ = p.price;
  }
  if (!changes_.full()) return std::nullopt;
  const double m = static_cast<double>(changes_.capacity());
  const double mean = window_sum(changes_) / m;
  double cov = 0.0;
  std::optional<double> before;
  changes_.for_each([&](double d) {
    const double dev = d - mean;
    if (before) cov = cov + dev * *before;
    before = dev;
  });
  cov = cov / (m - 1.0);
  if (!(cov < 0.0)) return 0.0;
  const double root = std::sqrt(-cov);
  return root + root;
}

}  // namespace velmor::indicators
