/*
 * Judges chart patterns on a fixed count of swing points, earliest first, returning a signed value
 * or 0.0 when the shape is absent. Price likeness goes through near, and several patterns take
 * their sign from side_of_last on the final point.
 */
#include "indicators/patterns/chart_patterns.hpp"

namespace velmor::indicators::chart {

namespace {

// The two swing highs and the two swing lows of four points, earlier first.
struct FourPoints {
  double h1, h2, l1, l2;
};
// A first swing high makes points 0 and 2 the highs; otherwise points 1 and 3 are, each pair kept
// in time order.
FourPoints split(std::span<const SwingPoint, 4> p) {
  if (is_swing_high(p[0])) return {p[0].price, p[2].price, p[1].price, p[3].price};
  return {p[1].price, p[3].price, p[0].price, p[2].price};
}

}  // namespace

double double_top_bottom(std::span<const SwingPoint, 3> p) {
  if (!near(p[0].price, p[2].price)) return 0.0;
  return side_of_last(p[2]);
}

double triple_top_bottom(std::span<const SwingPoint, 5> p) {
  if (!(near(p[0].price, p[2].price) && near(p[2].price, p[4].price))) return 0.0;
  return side_of_last(p[4]);
}

double head_and_shoulders(std::span<const SwingPoint, 5> p) {
  const double s0 = p[0].price, n1 = p[1].price, head = p[2].price, n3 = p[3].price, s4 = p[4].price;
  // A first shoulder equal to the head falls to the top branch, where head > s0 then fails.
  if (s0 > head) {
    const bool inverse = s4 > head && !is_swing_high(p[4]) && near(s0, s4) && near(n1, n3);
    return inverse ? 1.0 : 0.0;
  }
  const bool top = is_swing_high(p[4]) && near(s0, s4) && head > s0 && head > s4 && near(n1, n3);
  return top ? -1.0 : 0.0;
}

double cup_and_handle(std::span<const SwingPoint, 4> p) {
  if (!near(p[0].price, p[2].price)) return 0.0;
  const double p1 = p[1].price, p2 = p[2].price, p3 = p[3].price;
  // A low last point must lie between p1 and p2 going up; a high one between p2 and p1 going down.
  if (!is_swing_high(p[3])) return (p3 > p1 && p2 > p3) ? 1.0 : 0.0;
  return (p1 > p3 && p3 > p2) ? -1.0 : 0.0;
}

double flag_pennant(std::span<const SwingPoint, 3> p) {
  const double pole = p[1].price - p[0].price;
  // Example: prices 100, 110, 106 give a pole of 10 and a retrace of 4, under 5, so the sign is
  // set by point 1.
  if (!(pole != 0.0 && std::fabs(p[2].price - p[1].price) < 0.5 * std::fabs(pole))) return 0.0;
  return is_swing_high(p[1]) ? 1.0 : -1.0;
}

double wedge(std::span<const SwingPoint, 4> p) {
  const FourPoints f = split(p);
  const double slope_high = f.h2 - f.h1;
  const double slope_low = f.l2 - f.l1;
  if (slope_low > slope_high && slope_low > 0.0 && slope_high > 0.0) return -1.0;
  if (slope_low < 0.0 && slope_high < 0.0 && slope_high < slope_low) return 1.0;
  return 0.0;
}

double triangle(std::span<const SwingPoint, 4> p) {
  const FourPoints f = split(p);
  const bool flat_highs = near(f.h1, f.h2);
  const bool rising_lows = f.l2 > 1.03 * f.l1;
  const bool falling_highs = f.h2 < 0.97 * f.h1;
  if (flat_highs && rising_lows) return 1.0;
  if (falling_highs && near(f.l1, f.l2)) return -1.0;
  // Example: highs 100 then 96 (below 97) and lows 50 then 52 (above 51.5) converge; with the
  // highs not near, the last point's side decides.
  if (!flat_highs && falling_highs && rising_lows) return side_of_last(p[3]);
  return 0.0;
}

double rectangle_range(std::span<const SwingPoint, 4> p) {
  const FourPoints f = split(p);
  if (!(near(f.l1, f.l2) && near(f.h1, f.h2))) return 0.0;
  return side_of_last(p[3]);
}

}  // namespace velmor::indicators::chart
