/*
 * Holds the stateless formulas behind each Fibonacci type; each reads only the swing points it is
 * handed (oldest first) and the current bar number. Retracement-style types measure from the later
 * point back toward the earlier one. Projections, extensions and channels run past a leg. Fans,
 * arcs and channels also scale by bar distance, so their lines move from candle to candle.
 */
#include "indicators/candle/fib_levels.hpp"

#include <cmath>
#include <limits>

#include "core/numeric.hpp"

namespace velmor::indicators {
namespace {

// Bar-number distances are exact in a double up to 2^53 bars.
double bars_between(std::uint64_t later, std::uint64_t earlier) { return static_cast<double>(later - earlier); }

// Runs from b (0 %) toward a (100 %): a=120, b=100 puts 61.8 % at 112.36 and out[6] at a.
void retracement(double a, double b, std::span<double, 7> out) {
  const double d = a - b;
  out[0] = 0.0 * d + b;
  out[1] = 0.236 * d + b;
  out[2] = 0.382 * d + b;
  out[3] = 0.5 * d + b;
  out[4] = 0.618 * d + b;
  out[5] = 0.786 * d + b;
  out[6] = b + d;
}

}  // namespace

void GoldenPocket::levels(std::span<const SwingPoint> p, std::uint64_t, std::span<double, 3> out) {
  const double d = p[0].price - p[1].price;
  const double a = 0.618 * d + p[1].price;
  const double b = 0.65 * d + p[1].price;
  // Ordering by value keeps low below high for rising and falling legs alike: p0=100, p1=120 gives
  // 107, 107.32, 107.64.
  out[0] = core::nan_min(a, b);
  out[2] = core::nan_max(a, b);
  out[1] = core::overflow_safe_midpoint(out[0], out[2]);
}

void FibRetracement::levels(std::span<const SwingPoint> p, std::uint64_t, std::span<double, 7> out) {
  retracement(p[0].price, p[1].price, out);
}

void AutoFib::levels(std::span<const SwingPoint> p, std::uint64_t, std::span<double, 7> out) {
  std::size_t best = 0;
  // Starting at -1 lets the first leg win even when its length is 0.
  double widest = -1.0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const double leg = std::fabs(p[i].price - p[i + 1].price);
    if (leg >= widest) {  // the later leg wins a tie
      widest = leg;
      best = i;
    }
  }
  retracement(p[best].price, p[best + 1].price, out);
}

void FibProjection::levels(std::span<const SwingPoint> p, std::uint64_t, std::span<double, 4> out) {
  const double c = p[2].price;
  // The p0-to-p1 leg is laid off from p2: 100, 120, 110 give 122.36, 130, 142.36, 162.36.
  const double leg = p[1].price - p[0].price;
  out[0] = 0.618 * leg + c;
  out[1] = c + leg;
  out[2] = 1.618 * leg + c;
  out[3] = 2.618 * leg + c;
}

void FibExtension::levels(std::span<const SwingPoint> p, std::uint64_t, std::span<double, 5> out) {
  const double a = p[0].price;
  // Levels lie beyond p1 on the far side from p0: a=100, p1=120 puts 2.0 at 140.
  const double leg = p[1].price - a;
  out[0] = 1.272 * leg + a;
  out[1] = 1.414 * leg + a;
  out[2] = 1.618 * leg + a;
  out[3] = (leg + leg) + a;
  out[4] = 2.618 * leg + a;
}

void FibFan::levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 3> out) {
  // t is bars since p0 over the leg's bar length. p0 at bar 10 and 100, p1 at bar 20 and 120, and
  // n=30 give t=2 and fan_618 at 124.72.
  const double t = bars_between(n, p[0].bar) / bars_between(p[1].bar, p[0].bar);
  const double a = p[0].price;
  const double d = p[1].price - a;
  out[0] = (0.618 * d) * t + a;
  out[1] = (0.5 * d) * t + a;
  out[2] = (0.382 * d) * t + a;
}

void FibArcs::levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 3> out) {
  const double t = bars_between(n, p[1].bar) / bars_between(p[1].bar, p[0].bar);
  // At the leg's end t=0 and s=1, so the full retracement levels show. t=0.6 gives s=0.8. From t≥1
  // the clamp makes s 0, and all three collapse onto b.
  const double s = std::sqrt(core::nan_max(1.0 - t * t, 0.0));
  const double b = p[1].price;
  const double d = p[0].price - b;
  out[0] = (0.382 * d) * s + b;
  out[1] = (0.5 * d) * s + b;
  out[2] = (0.618 * d) * s + b;
}

void FibChannel::levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 4> out) {
  const double a = p[0].price;
  const double slope = (p[2].price - a) / bars_between(p[2].bar, p[0].bar);
  const double base = bars_between(n, p[0].bar) * slope + a;
  // w is p1's vertical distance from the p0–p2 line. p0 (bar 0, 100), p1 (10, 120) and p2 (20,
  // 110) give slope 0.5 and w=15. At n=30 the outputs are 115, 124.27, 130 and 139.27.
  const double w = p[1].price - (bars_between(p[1].bar, p[0].bar) * slope + a);
  out[0] = base;
  out[1] = 0.618 * w + base;
  out[2] = w + base;
  out[3] = 1.618 * w + base;
}

void FibTimeZones::levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 2> out) {
  const std::uint64_t e = n - p.back().bar;
  // Walk 1, 2, 3, 5, ... to the first term above e; a term past the u64 range
  // saturates (no run is that long).
  constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t prev = 1, term = 1;
  bool on = false;
  // Terms run 1, 2, 3, 5, 8. e=5 hits a term and stops at 8, giving on 1 and bars_to_next 3. e=4
  // gives 0 and 1. e=0 skips the loop, giving 0 and 1.
  while (term <= e) {
    if (term == e) on = true;
    const std::uint64_t next = term > top - prev ? top : term + prev;
    prev = term;
    term = next;
    if (term == top) break;
  }
  out[0] = on ? 1.0 : 0.0;
  out[1] = static_cast<double>(term - e);
}

}  // namespace velmor::indicators
