/*
 * Only construction lives here: a count below 2 is refused with its own message before the object
 * is built.
 */
#include "indicators/candle/new_price_lines.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<NewPriceLines, core::IndicatorError> NewPriceLines::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "new price lines count must be >= 2"); !ok) return std::unexpected(ok.error());
  return NewPriceLines(n);
}

}  // namespace velmor::indicators
