/*
 * Checked factory for DisparityIndex: the Sma factory validates the period, and any error it
 * returns passes through unchanged.
 */
#include "indicators/close/disparity_index.hpp"

#include <utility>

namespace velmor::indicators {

std::expected<DisparityIndex, core::IndicatorError> DisparityIndex::create(std::uint64_t n) {
  auto ring = Sma::create(n);
  if (!ring) return std::unexpected(ring.error());
  return DisparityIndex(std::move(*ring), n);
}

}  // namespace velmor::indicators
