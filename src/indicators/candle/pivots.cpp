/*
 * Computes each pivot family's levels from one candle and writes them into a fixed-size span in
 * the order of that type's output names. It returns the first line: the pivot, or the projected
 * high for TdRangeProjection. Woodie and Classic share floor_levels for r1, r2, s1 and s2, while
 * DemarkPivots and TdRangeProjection share demark_sum. No state is kept, so each call depends only
 * on its candle.
 */
#include "indicators/candle/pivots.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {

// r1, r2, s1, s2 around a pivot, as the floor levels of Woodie and Classic.
struct FloorLevels {
  double r1, r2, s1, s2;
};
// r1 = 2 pp - l, r2 = pp + range, s1 = 2 pp - h, s2 = pp - range; with pp 10, h 12, l 8 that gives
// r1 12, r2 14, s1 8, s2 6.
FloorLevels floor_levels(double pp, double h, double l) {
  return {(pp + pp) - l, (h - l) + pp, (pp + pp) - h, pp - (h - l)};
}

// DeMark's sum: the close weighted with the extreme the bar moved towards.
double demark_sum(const core::Candle& c) {
  // A down bar counts the low twice, an up bar the high twice, and a bar with open equal to close
  // counts the close twice; for O 10, C 9, H 12, L 8 the sum is 8 + 8 + 12 + 9 = 37.
  if (c.open > c.close) return ((c.low + c.low) + c.high) + c.close;
  if (c.close > c.open) return ((c.high + c.high) + c.low) + c.close;
  return (c.close + c.close) + (c.high + c.low);
}

}  // namespace

std::optional<double> WoodiePivots::update(const core::Candle& c, std::span<double, 5> out) const {
  const double h = c.high;
  const double l = c.low;
  // Woodie weights the close twice, (2 C + H + L) / 4; for C 11, H 12, L 8 that is 42 * 0.25 =
  // 10.5.
  const double pp = ((c.close + c.close) + (l + h)) * 0.25;
  const auto f = floor_levels(pp, h, l);
  out[0] = pp;
  out[1] = f.r1;
  out[2] = f.r2;
  out[3] = f.s1;
  out[4] = f.s2;
  return pp;
}

std::optional<double> ClassicPivots::update(const core::Candle& c, std::span<double, 7> out) const {
  const double h = c.high;
  const double l = c.low;
  const double pp = (c.close + (l + h)) / 3.0;
  const auto f = floor_levels(pp, h, l);
  out[0] = pp;
  out[1] = f.r1;
  out[2] = f.r2;
  // r3 is the high plus twice the pivot's distance above the low; s3 below mirrors it from the
  // low.
  out[3] = ((pp - l) + (pp - l)) + h;
  out[4] = f.s1;
  out[5] = f.s2;
  out[6] = l - ((h - pp) + (h - pp));
  return pp;
}

std::optional<double> FibonacciPivots::update(const core::Candle& c, std::span<double, 7> out) const {
  const double pp = (c.close + (c.low + c.high)) / 3.0;
  const double r = c.high - c.low;
  out[0] = pp;
  // The levels sit 0.382, 0.618 and 1.0 of the bar's range above and below the pivot.
  out[1] = 0.382 * r + pp;
  out[2] = 0.618 * r + pp;
  out[3] = r + pp;
  out[4] = pp - 0.382 * r;
  out[5] = pp - 0.618 * r;
  out[6] = pp - r;
  return pp;
}

std::optional<double> Camarilla::update(const core::Candle& c, std::span<double, 9> out) const {
  const double cl = c.close;
  const double pp = ((c.low + c.high) + cl) / 3.0;
  // Camarilla levels are centred on the close, not on pp, using the range stretched by 1.1; a
  // range of 10 gives r = 11, so r1 is the close + 0.9167 and r4 the close + 5.5.
  const double r = (c.high - c.low) * 1.1;
  out[0] = pp;
  out[1] = cl + r / 12.0;
  out[2] = cl + r / 6.0;
  out[3] = cl + 0.25 * r;
  out[4] = cl + 0.5 * r;
  out[5] = cl - r / 12.0;
  out[6] = cl - r / 6.0;
  out[7] = cl - 0.25 * r;
  out[8] = cl - 0.5 * r;
  return pp;
}

std::optional<double> DemarkPivots::update(const core::Candle& c, std::span<double, 3> out) const {
  const double x = demark_sum(c);
  // With the sum 37 from above, pp = 9.25, r1 = 18.5 - 8 = 10.5 and s1 = 18.5 - 12 = 6.5.
  out[0] = 0.25 * x;
  out[1] = 0.5 * x - c.low;
  out[2] = 0.5 * x - c.high;
  return out[0];
}

std::optional<double> CentralPivotRange::update(const core::Candle& c, std::span<double, 3> out) const {
  const double pivot = (c.close + (c.high + c.low)) / 3.0;
  const double m = core::overflow_safe_midpoint(c.high, c.low);
  // t mirrors the midpoint through the pivot; for H 12, L 8, C 11 the pivot is 10.333, m is 10 and
  // t is 10.667, so tc = 10.667 and bc = 10.
  const double t = (pivot + pivot) - m;
  out[0] = pivot;
  // tc takes the larger of t and m and bc the smaller, so tc is never below bc whichever side of
  // the midpoint the pivot lies.
  out[1] = core::nan_max(t, m);
  out[2] = core::nan_min(t, m);
  return pivot;
}

std::optional<double> TdRangeProjection::update(const core::Candle& c, std::span<double, 2> out) const {
  const double x = demark_sum(c);
  // These are the same values as DemarkPivots' r1 and s1, without the pivot.
  out[0] = 0.5 * x - c.low;
  out[1] = 0.5 * x - c.high;
  return out[0];
}

}  // namespace velmor::indicators
