#pragma once
// The order-flow imbalance of the best quotes: how much size joined or left
// the best bid less the same at the best ask, bar against bar, summed over
// the last n bars with a book.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class OrderFlowImbalance {
 public:
  static std::expected<OrderFlowImbalance, core::IndicatorError> create(std::uint64_t window) {
    if (auto ok = check_period(window); !ok) return std::unexpected(ok.error());
    return OrderFlowImbalance(window);
  }
  std::optional<double> update(const BookBar& bar);
  std::uint64_t warm_up() const noexcept { return flows_.capacity() + 1; }

 private:
  struct Quotes {
    double bid_px, bid_sz, ask_px, ask_sz;
  };
  explicit OrderFlowImbalance(std::uint64_t n) : flows_(n) {}
  void resum();

  std::optional<Quotes> previous_;
  RingWindow flows_;
  double sum_ = 0.0;
  std::uint64_t since_resum_ = 0;
};

}  // namespace velmor::indicators
