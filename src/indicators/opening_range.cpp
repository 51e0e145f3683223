/*
 * InitialBalance and OpeningRange add each candle to their range and write its high and low to
 * out; OpeningRange also writes the close less the range midpoint. Both return the high, so each
 * candle yields a value.
 */
#include "indicators/opening_range.hpp"

#include "core/numeric.hpp"
#include "indicators/adapter.hpp"

namespace velmor::indicators {

std::expected<InitialBalance, core::IndicatorError> InitialBalance::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return InitialBalance(n);
}

std::optional<double> InitialBalance::update(const core::Candle& c, std::span<double, 2> out) {
  range_.add(c);
  out[0] = range_.high();
  out[1] = range_.low();
  return out[0];
}

std::expected<OpeningRange, core::IndicatorError> OpeningRange::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return OpeningRange(n);
}

std::optional<double> OpeningRange::update(const core::Candle& c, std::span<double, 3> out) {
  range_.add(c);
  out[0] = range_.high();
  out[1] = range_.low();
  // A close of 105 in a range from 100 to 110 gives 0.
  out[2] = c.close - core::overflow_safe_midpoint(range_.low(), range_.high());
  return out[0];
}

}  // namespace velmor::indicators
