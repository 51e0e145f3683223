#include "indicators/candle/cci.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace cci_test {

using namespace testing;

// High, low and close all x: the typical price is x.
core::Candle at(double x) { return {0, x, x, x, x, 1.0}; }

// The index of the last three typical prices, as the core forms it from the
// sum s it holds.
double cci3(double a, double b, double c, double s) {
  const double mean = s / 3.0;
  const double dev = ((0.0 + std::fabs(a - mean)) + std::fabs(b - mean) + std::fabs(c - mean)) / 3.0;
  return (c - mean) / (dev * 0.015);
}

TEST(CciFamily, ChecksAndWarmUps) {
  expect_period_type("Cci", 14);
  expect_period_type("StochasticCci", 27);
}

TEST(CciFamily, CciWorkedValues) {
  // Sums: 9 when the window fills (taken again then), 9 - 1 + 3 = 11, then
  // 11 - 2 + 10 = 19, taken again on the sixth update as 6 + 3 + 10.
  const Candles cs = {at(1), at(2), at(6), at(3), at(10), at(-1)};
  EXPECT_EQ(candle_values({"Cci", {U(3)}}, cs),
            (Values{std::nullopt, std::nullopt, (6.0 - 3.0) / (2.0 * 0.015), cci3(2, 6, 3, 11), cci3(6, 3, 10, 19),
                    cci3(3, 10, -1, 12)}));
  // The typical price adds high and low first.
  const core::Candle c{0, 0.2, 0.3, 0.1, 0.2, 1};
  const double tp = ((0.3 + 0.1) + 0.2) / 3.0;
  EXPECT_EQ(candle_values({"Cci", {U(2)}}, {at(0.5), c}),
            (Values{std::nullopt, (tp - (0.5 + tp) / 2.0) / (((0.0 + std::fabs(0.5 - (0.5 + tp) / 2.0)) +
                                                              std::fabs(tp - (0.5 + tp) / 2.0)) /
                                                             2.0 * 0.015)}));
}

TEST(CciFamily, DegenerateWindows) {
  // n = 1: no deviation, always 0; a flat window: 0, not NaN.
  EXPECT_EQ(candle_values({"Cci", {U(1)}}, {at(1), at(5), at(-2)}), (Values{0.0, 0.0, 0.0}));
  EXPECT_EQ(candle_values({"Cci", {U(3)}}, {at(4), at(4), at(4), at(4)}),
            (Values{std::nullopt, std::nullopt, 0.0, 0.0}));
  // A window that turns flat: the sum 0.1... + 0.2... less 0.1... leaves
  // the mean a residue off 0.2..., which the deviation must not divide by.
  const double t1 = ((0.1 + 0.1) + 0.1) / 3.0;
  const double t2 = ((0.2 + 0.2) + 0.2) / 3.0;
  const double m = ((0.0 + t1) + t2) / 2.0;
  const double first = (t2 - m) / ((((0.0 + std::fabs(t1 - m)) + std::fabs(t2 - m)) / 2.0) * 0.015);
  EXPECT_EQ(candle_values({"Cci", {U(2)}}, {at(0.1), at(0.2), at(0.2), at(0.2), at(0.2)}),
            (Values{std::nullopt, first, 0.0, 0.0, 0.0}));
  // Index values all 0: a flat index window gives 50.
  EXPECT_EQ(candle_values({"StochasticCci", {U(2)}}, {at(4), at(4), at(4), at(4)}),
            (Values{std::nullopt, std::nullopt, 50.0, 50.0}));
}

TEST(CciFamily, StochasticCciPlacesTheIndexInItsRange) {
  const Candles cs = {at(1), at(2), at(6), at(3), at(10), at(-1)};
  const Values cci = candle_values({"Cci", {U(3)}}, cs);
  const Values st = candle_values({"StochasticCci", {U(3)}}, cs);
  ASSERT_EQ(st.size(), 6u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(st[i]) << i;
  for (std::size_t i = 4; i < 6; ++i) {
    const double lo = std::min({*cci[i - 2], *cci[i - 1], *cci[i]});
    const double hi = std::max({*cci[i - 2], *cci[i - 1], *cci[i]});
    EXPECT_EQ(st[i], std::optional<double>(((*cci[i] - lo) / (hi - lo)) * 100.0)) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
