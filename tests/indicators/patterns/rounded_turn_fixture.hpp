#pragma once
// The rounded-turn rules as written, for "DumplingTop" and "FryPanBottom":
// a scan of the last n closes for the first highest (lowest) one.
#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators::testing {

// top: -1 for a dumpling top; otherwise +1 for a frying-pan bottom.
inline Values scanned_turns(const Candles& cs, std::size_t n, bool top) {
  const auto beyond = [top](double a, double b) { return top ? a > b : a < b; };
  Values out;
  std::vector<double> w;
  for (const auto& c : cs) {
    if (w.size() == n) w.erase(w.begin());
    w.push_back(c.close);
    if (w.size() < n) {
      out.push_back(std::nullopt);
      continue;
    }
    std::size_t at = 0;
    for (std::size_t i = 1; i < n; ++i)
      if (beyond(w[i], w[at])) at = i;
    const bool hit = beyond(w[0], c.close) && at >= n / 4 && at < n - n / 4 && beyond(w[at], c.close);
    out.push_back(hit ? (top ? -1.0 : 1.0) : 0.0);
  }
  return out;
}

// Closes on a coarse grid, so that equal extremes are common.
inline Candles grid_closes(std::size_t len, std::uint64_t seed) {
  std::vector<double> cs;
  std::uint64_t s = seed;
  for (std::size_t i = 0; i < len; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    cs.push_back(static_cast<double>((s >> 33) % 7));
  }
  return closes(cs);
}

}  // namespace velmor::indicators::testing
