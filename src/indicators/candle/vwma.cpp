/*
 * Validates the period and builds a Vwma whose sums are recomputed every period updates.
 */
#include "indicators/candle/vwma.hpp"

namespace velmor::indicators {

std::expected<Vwma, core::IndicatorError> Vwma::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return Vwma(period);
}

}  // namespace velmor::indicators
