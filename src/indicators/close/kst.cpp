/*
 * Computes the Know Sure Thing bar by bar: each close enters four rings, each full ring yields a
 * percentage rate of change over its look-back, each rate feeds its own simple average, and the
 * weighted sum of the four averages feeds the signal average; both outputs appear together.
 */
#include "indicators/close/kst.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// Rings hold r + 1 closes so the oldest is r bars back; warm-up is the longest r + s plus signal
// less one, e.g. 20 and 9 give 28.
Kst::Kst(const std::array<std::uint64_t, 9>& p)
    : closes_{RingWindow(p[0] + 1), RingWindow(p[1] + 1), RingWindow(p[2] + 1), RingWindow(p[3] + 1)},
      averages_{Sma(p[4]), Sma(p[5]), Sma(p[6]), Sma(p[7])},
      signal_(p[8]),
      warm_up_(std::max({p[0] + p[4], p[1] + p[5], p[2] + p[6], p[3] + p[7]}) + p[8] - 1) {}

std::expected<Kst, core::IndicatorError> Kst::create(std::uint64_t r1, std::uint64_t r2, std::uint64_t r3,
                                                     std::uint64_t r4, std::uint64_t s1, std::uint64_t s2,
                                                     std::uint64_t s3, std::uint64_t s4, std::uint64_t signal) {
  // Every zero first, then each bound in parameter order (one message).
  if (auto ok = check_nonzero({r1, r2, r3, r4, s1, s2, s3, s4, signal}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_max({r1, r2, r3, r4, s1, s2, s3, s4, signal}); !ok) return std::unexpected(ok.error());
  return Kst({r1, r2, r3, r4, s1, s2, s3, s4, signal});
}

std::optional<double> Kst::update(double c, std::span<double, 2> out) {
  std::array<double, 4> smoothed{};
  bool all = true;
  for (std::size_t i = 0; i < 4; ++i) {
    RingWindow& ring = closes_[i];
    ring.push(c);
    if (!ring.full()) {
      // Without the longest-look-back rate there is nothing to return.
      if (i == 3) return std::nullopt;
      all = false;
      continue;
    }
    const double old = ring.oldest();
    // A zero past close yields rate 0 instead of a division by zero.
    const double roc = old == 0.0 ? 0.0 : ((c - old) / old) * 100.0;
    const auto s = averages_[i].update(roc);
    if (s) smoothed[i] = *s;
    else all = false;
  }
  if (!all) return std::nullopt;
  const double kst = ((smoothed[0] + 2.0 * smoothed[1]) + 3.0 * smoothed[2]) + 4.0 * smoothed[3];
  // Reached only when all four averages answered on this bar.
  const auto signal = signal_.update(kst);
  if (!signal) return std::nullopt;
  out[0] = kst;
  out[1] = *signal;
  return kst;
}

}  // namespace velmor::indicators
