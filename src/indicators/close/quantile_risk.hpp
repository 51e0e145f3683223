#pragma once
// Risk measures read from the order statistics of the last n closes, each
// close one period's return: the tail ratio, the common sense ratio, and
// the historical value-at-risk and expected shortfall (positive losses).
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/sorted_window.hpp"

namespace velmor::indicators {

// The 95 % quantile over the magnitude of the 5 % quantile.
struct TailRatioRule {
  double value(const SortedWindow& w) const;
};
class TailRatio : public SortedScan<TailRatioRule> {
 public:
  using SortedScan::SortedScan;
  static std::expected<TailRatio, core::IndicatorError> create(std::uint64_t n);
};

// The tail ratio times the profit factor. While the window holds no loss
// the value is 0 and the sorted order is not kept; the next window with a
// loss sorts afresh.
class CommonSenseRatio {
 public:
  static std::expected<CommonSenseRatio, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.period(); }

 private:
  explicit CommonSenseRatio(std::uint64_t n) : window_(n) {}
  SortedWindow window_;
  bool ordered_ = true;
};

// The loss at confidence c: minus the (1 - c) quantile, or 0.
struct ValueAtRiskRule {
  double confidence;
  double value(const SortedWindow& w) const;
};
class ValueAtRisk : public SortedScan<ValueAtRiskRule> {
 public:
  using SortedScan::SortedScan;
  static std::expected<ValueAtRisk, core::IndicatorError> create(std::uint64_t n, double confidence);
};

// The mean of the worst floor(n (1 - c)) returns (at least one), as a loss.
struct ConditionalValueAtRiskRule {
  double confidence;
  double value(const SortedWindow& w) const;
};
class ConditionalValueAtRisk : public SortedScan<ConditionalValueAtRiskRule> {
 public:
  using SortedScan::SortedScan;
  static std::expected<ConditionalValueAtRisk, core::IndicatorError> create(std::uint64_t n, double confidence);
};

}  // namespace velmor::indicators
