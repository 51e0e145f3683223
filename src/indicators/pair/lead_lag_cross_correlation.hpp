#pragma once
// "LeadLagCrossCorrelation": a fixed segment of closes x correlated with
// the reference closes y shifted by every offset from -max_lag to +max_lag
// bars; the correlation of largest magnitude, with its sign, is the value
// and the one output "correlation".
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class LeadLagCrossCorrelation {
 public:
  static constexpr std::array<std::string_view, 1> output_names = {"correlation"};

  static std::expected<LeadLagCrossCorrelation, core::IndicatorError> create(std::uint64_t window,
                                                                             std::uint64_t max_lag);
  std::optional<double> update(const PairBar& b, std::span<double, 1> out);
  std::uint64_t warm_up() const noexcept { return closes_.capacity(); }

  // The population correlation of closes[a .. a + window - 1] with
  // references[b .. b + window - 1] (positions from the oldest held), two
  // passes; 0 when either segment is flat.
  double correlation_at_lag(std::size_t a, std::size_t b) const;

 private:
  LeadLagCrossCorrelation(std::uint64_t window, std::uint64_t max_lag);

  RingWindow closes_;
  RingWindow references_;
  std::uint64_t window_;
  std::uint64_t max_lag_;
  // The queues laid out oldest first, refreshed each bar.
  std::vector<double> xs_;
  std::vector<double> ys_;
};

}  // namespace velmor::indicators
