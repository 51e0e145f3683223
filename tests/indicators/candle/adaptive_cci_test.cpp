#include "indicators/candle/adaptive_cci.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace adaptive_cci_test {

using namespace testing;

core::Candle at(double x) { return {0, x, x, x, x, 1.0}; }

TEST(AdaptiveCci, ChecksAndWarmUp) {
  expect_period_type("AdaptiveCci", 14);
  expect_refused({{"AdaptiveCci", {U(1)}},
                  core::IndicatorError::invalid_period("adaptive CCI needs period >= 2")});
}

// Index of a two-value window (a, b) against the average m.
double index2(double a, double b, double m) {
  const double dev = ((0.0 + std::fabs(a - m)) + std::fabs(b - m)) / 2.0;
  return dev > 0.0 ? (b - m) / (dev * 0.015) : 0.0;
}

// Index of a three-value window (a, b, c) against the average m.
double index3(double a, double b, double c, double m) {
  const double dev = (((0.0 + std::fabs(a - m)) + std::fabs(b - m)) + std::fabs(c - m)) / 3.0;
  return dev > 0.0 ? (c - m) / (dev * 0.015) : 0.0;
}

// The smoothing constant of an efficiency ratio.
double sc(double er) {
  const double t = er * 0.6021505376344085 + 0.06451612903225806;
  return t * t;
}

TEST(AdaptiveCci, PlainMeanFirstThenEfficiencyDrivenSmoothing) {
  // One direction only (er = 1): the formula's constant, which is not the
  // double nearest (2/3)^2.
  ASSERT_NE(sc(1.0), 4.0 / 9.0);
  const double m1 = ((0.0 + 1.0) + 3.0) / 2.0;
  const double m2 = sc(1.0) * (6.0 - m1) + m1;
  // A flat window: the slow constant, and the index 0 though the mean
  // still trails the prices.
  const double m3 = 0.004162330905306971 * (6.0 - m2) + m2;
  const double m4 = sc(1.0) * (5.0 - m3) + m3;
  const Candles cs = {at(1), at(3), at(6), at(6), at(5)};
  EXPECT_EQ(candle_values({"AdaptiveCci", {U(2)}}, cs),
            (Values{std::nullopt, index2(1, 3, m1), index2(3, 6, m2), 0.0, index2(6, 5, m4)}));
  ASSERT_NE(m3, 6.0);
  EXPECT_EQ(index2(1, 3, m1), 1.0 / 0.015);
  // n = 3: change 1 over a path of 3 + 2 (er 0.2), then change 0 (er 0).
  const double n1 = (((0.0 + 1.0) + 3.0) + 6.0) / 3.0;
  const double n2 = sc(1.0 / 5.0) * (4.0 - n1) + n1;
  const double n3 = sc(0.0) * (6.0 - n2) + n2;
  EXPECT_EQ(candle_values({"AdaptiveCci", {U(3)}}, {at(1), at(3), at(6), at(4), at(6)}),
            (Values{std::nullopt, std::nullopt, index3(1, 3, 6, n1), index3(3, 6, 4, n2), index3(6, 4, 6, n3)}));
}

TEST(AdaptiveCci, FlatWindowGivesZero) {
  EXPECT_EQ(candle_values({"AdaptiveCci", {U(3)}}, {at(4), at(4), at(4), at(4)}),
            (Values{std::nullopt, std::nullopt, 0.0, 0.0}));
  // A window that turns flat, the mean a little off its prices.
  const double t1 = ((0.1 + 0.1) + 0.1) / 3.0;
  const double t2 = ((0.2 + 0.2) + 0.2) / 3.0;
  EXPECT_EQ(candle_values({"AdaptiveCci", {U(2)}}, {at(0.1), at(0.2), at(0.2), at(0.2)}),
            (Values{std::nullopt, index2(t1, t2, ((0.0 + t1) + t2) / 2.0), 0.0, 0.0}));
}

}  // namespace
}  // namespace velmor::indicators
