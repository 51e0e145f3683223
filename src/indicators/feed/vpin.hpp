#pragma once
// Volume-synchronised probability of informed trading: prints are poured in
// feed order into buckets of equal volume, each completed bucket keeps
// |buy - sell|, and the value is the mean of the last n of them relative to
// the bucket volume. Buckets span bars.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class Vpin {
 public:
  // Buckets are checked before the bucket volume.
  static std::expected<Vpin, core::IndicatorError> create(double bucket_volume, std::uint64_t buckets);
  std::optional<double> update(const TradesBar& bar);
  // Constant: a value waits for n completed buckets, which the data decides.
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  Vpin(double v, std::uint64_t n) : v_(v), nf_(static_cast<double>(n)), imbalances_(n, n) {}
  void pour(const core::TradePrint& p);
  void complete_bucket();

  double v_;
  double nf_;
  // Re-summed every n buckets.
  ValueSumWindow<> imbalances_;
  double buy_ = 0.0;
  double sell_ = 0.0;
  double filled_ = 0.0;
};

}  // namespace velmor::indicators
