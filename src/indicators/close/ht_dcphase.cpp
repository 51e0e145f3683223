/*
 * Rounds the smoothed period to a length n held within the smooth history, sums the last n
 * smoothed prices against a transform row of that length into two parts, and turns their angle
 * into degrees.
 */
#include "indicators/close/ht_dcphase.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

CyclePhase dominant_cycle_phase(const HilbertFrontEnd<true>& front) {
  const double sp = front.smooth_period();
  const auto& smooths = front.long_smooths();
  const std::uint64_t k = core::saturating_cast<std::uint64_t>(0.5 + sp);
  const std::size_t n = static_cast<std::size_t>(std::clamp<std::uint64_t>(k, 1, smooths.size()));
  double re = 0.0;
  double im = 0.0;
  const auto row = dft_table_row(n);
  for (std::size_t j = 0; j < n; ++j) {
    re = re + smooths[j] * row[j][0];
    im = im + smooths[j] * row[j][1];
  }
  double phase;
  // Below 0.001 in size the imaginary part is not divided by; the sign of re alone picks 180 or 0.
  if (std::fabs(im) > 0.001) phase = std::atan(re / im) * 57.29577951308232 + 90.0;
  else phase = re < 0.0 ? 0.0 : 180.0;
  phase = (360.0 / sp) + phase;
  if (im < 0.0) phase = 180.0 + phase;
  if (phase > 315.0) phase = phase + (-360.0);
  return {phase, n};
}

}  // namespace velmor::indicators
