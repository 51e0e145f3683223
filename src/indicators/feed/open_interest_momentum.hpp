#pragma once
// The percentage change in open interest over the last n snapshots.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/look_back.hpp"

namespace velmor::indicators {

class OpenInterestMomentum {
 public:
  static std::expected<OpenInterestMomentum, core::IndicatorError> create(std::uint64_t window) {
    auto s = LookBack::create(window);
    if (!s) return std::unexpected(s.error());
    return OpenInterestMomentum(std::move(*s));
  }
  std::optional<double> update(const DerivativesBar& bar) {
    const double v = bar.tick.open_interest;
    if (!state_.push(v)) return std::nullopt;
    const double old = state_.oldest();
    // No open interest to grow from reads as no change.
    return state_.keep(old > 0.0 ? ((v - old) * 100.0) / old : 0.0);
  }
  std::uint64_t warm_up() const noexcept { return state_.warm_up(); }

 private:
  explicit OpenInterestMomentum(LookBack s) : state_(std::move(s)) {}
  LookBack state_;
};

}  // namespace velmor::indicators
