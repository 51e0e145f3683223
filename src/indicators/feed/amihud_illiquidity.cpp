#include "indicators/feed/amihud_illiquidity.hpp"

#include <cmath>


namespace velmor::indicators {

std::expected<AmihudIlliquidity, core::IndicatorError> AmihudIlliquidity::create(std::uint64_t window) {
  if (auto ok = check_period(window); !ok) return std::unexpected(ok.error());
  return AmihudIlliquidity(window);
}

void AmihudIlliquidity::push(const core::TradePrint& p) {
  if (p.size == 0.0) return;
  if (!prev_) {
    prev_ = p.price;
    return;
  }
  const double r = std::log(p.price / *prev_);
  prev_ = p.price;
  // An infinite term must not leave NaN behind once it has gone.
  terms_.push_recovering(std::fabs(r) / (p.price * p.size));
}

// Zero-size prints leave the sum alone, so the value after the bar's last
// print is the window mean as it stands.
std::optional<double> AmihudIlliquidity::update(const TradesBar& bar) {
  for (const auto& p : bar.trades) push(p);
  if (!terms_.full()) return std::nullopt;
  return terms_.sum() / static_cast<double>(terms_.capacity());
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
  double total = -0.0;
  changes_.for_each([&](double d) { total += d; });
  const double mean = total / m;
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
