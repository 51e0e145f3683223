/*
 * Checks harmonic patterns by forming absolute leg ratios between swing prices and testing each
 * against a closed window; a full match takes its sign from side_of_last on the last point, any
 * miss gives 0.0.
 */
#include "indicators/patterns/harmonic_patterns.hpp"

#include <cmath>

namespace velmor::indicators::harmonic {

namespace {

// |(a - b) / (c - d)|, formed once; a zero divisor gives inf or NaN, which
// no window admits.
double ratio(double a, double b, double c, double d) { return std::fabs((a - b) / (c - d)); }

// Both bounds are inclusive; a NaN ratio fails both comparisons and an infinite one exceeds hi.
bool within(double r, Window w) { return w.lo <= r && r <= w.hi; }

}  // namespace

double xabcd(std::span<const SwingPoint, 5> p, const XabcdWindows& w) {
  const double x = p[0].price, a = p[1].price, b = p[2].price, c = p[3].price, d = p[4].price;
  // Example with Gartley: X 100, A 110, B 104, C 108, D 102 give 0.6, 0.667, 1.5 and 0.8, all
  // inside their windows.
  const bool ok = within(ratio(b, a, a, x), w.r1) && within(ratio(c, b, b, a), w.r2) &&
                  within(ratio(d, c, c, b), w.r3) && within(ratio(d, a, a, x), w.r4);
  return ok ? side_of_last(p[4]) : 0.0;
}

double cypher(std::span<const SwingPoint, 5> p) {
  const double x = p[0].price, a = p[1].price, b = p[2].price, c = p[3].price, d = p[4].price;
  // C is measured from X against AX, and D's retrace against the whole XC leg.
  const bool ok = within(ratio(b, a, a, x), {0.382, 0.618}) && within(ratio(c, x, a, x), {1.272, 1.414}) &&
                  within(ratio(d, c, c, x), {0.74, 0.83});
  return ok ? side_of_last(p[4]) : 0.0;
}

double abcd(std::span<const SwingPoint, 4> p) {
  const double a = p[0].price, b = p[1].price, c = p[2].price, d = p[3].price;
  const bool ok = within(ratio(c, b, b, a), {0.382, 0.886}) && within(ratio(d, c, c, b), {1.13, 2.618}) &&
                  swing_equal(std::fabs(b - a), std::fabs(d - c), 0.1);
  return ok ? side_of_last(p[3]) : 0.0;
}

double three_drives(std::span<const SwingPoint, 7> p) {
  double leg[7] = {};
  // Odd legs are corrections and even legs the drives, each drive 1.13 to 1.75 times the
  // correction before it.
  for (std::size_t k = 1; k < 7; ++k) leg[k] = std::fabs(p[k].price - p[k - 1].price);
  const Window drive{1.13, 1.75};
  const bool ok = within(leg[2] / leg[1], drive) && within(leg[4] / leg[3], drive) && within(leg[6] / leg[5], drive) &&
                  swing_equal(leg[2], leg[4], 0.2) && swing_equal(leg[4], leg[6], 0.2) &&
                  swing_equal(leg[1], leg[3], 0.3) && swing_equal(leg[3], leg[5], 0.3);
  return ok ? side_of_last(p[6]) : 0.0;
}

}  // namespace velmor::indicators::harmonic
