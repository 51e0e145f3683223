#pragma once
// "Atr" and "Natr": Wilder's average true range, absolute and as a
// percentage of the close.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/adapter.hpp"
#include "indicators/atr_state.hpp"

namespace velmor::indicators {

// The checked Wilder state: period 0, then above MAX_PERIOD, refused.
inline std::expected<AtrState, core::IndicatorError> create_atr_state(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return AtrState(n);
}

struct Atr {
  static std::expected<Atr, core::IndicatorError> create(std::uint64_t n) {
    auto s = create_atr_state(n);
    if (!s) return std::unexpected(s.error());
    return Atr{*s};
  }
  std::uint64_t warm_up() const { return state.n; }
  AtrState state;
  std::optional<double> update(const core::Candle& c) { return state.update(c); }
};

struct Natr {
  static std::expected<Natr, core::IndicatorError> create(std::uint64_t n) {
    auto s = create_atr_state(n);
    if (!s) return std::unexpected(s.error());
    return Natr{*s};
  }
  std::uint64_t warm_up() const { return state.n; }
  AtrState state;
  std::optional<double> update(const core::Candle& c) {
    const auto atr = state.update(c);
    if (!atr) return std::nullopt;
    // A zero close has no percentage; 0 stands in.
    if (c.close == 0.0) return 0.0;
    return (*atr * 100.0) / c.close;
  }
};


}  // namespace velmor::indicators
