/*
 * Builds DumplingTop once check_min_period accepts n against the floor of 5; otherwise its error
 * passes through unchanged.
 */
#include "indicators/patterns/dumpling_top.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<DumplingTop, core::IndicatorError> DumplingTop::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 5, "dumpling top needs period >= 5"); !ok) return std::unexpected(ok.error());
  return DumplingTop(n);
}

}  // namespace velmor::indicators
