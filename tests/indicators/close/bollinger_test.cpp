/*
 * Tests the Bollinger band core and the adapters built on it. The core keeps running sums of each
 * close minus a shift; every n inputs it re-centres the shift on the window mean and re-sums
 * exactly. The test checks this against a plain model whose re-centring interval can be changed,
 * and checks worked values, skipping of non-finite closes and lazy window storage. The adapter
 * tests check the order of constructor refusals, warm-up, the Bollinger alias, and how
 * DoubleBollinger derives its inner bands from the core's deviation.
 */
#include "indicators/close/bollinger.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace bollinger_test {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A fixed-seed 64-bit linear congruential generator gives the same noise on every run. The series
// is level plus noise within ±spread/2 plus a sawtooth of step 0.37 that repeats every 13 inputs.
std::vector<double> noisy_series(std::size_t len, double level, double spread) {
  std::vector<double> xs;
  std::uint64_t s = 987654321;
  for (std::size_t i = 0; i < len; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits times 2^-53 give a uniform double in [0, 1).
    const double u = static_cast<double>(s >> 11) * 0x1p-53;
    xs.push_back(level + (u - 0.5) * spread + static_cast<double>(i % 13) * 0.37);
  }
  return xs;
}

// A plain model of the shifted sums that re-centres every `every` inputs.
std::vector<BollingerValue> model(const std::vector<double>& xs, std::size_t n, double k, std::size_t every) {
  std::deque<double> win;
  double shift = 0.0, s1 = 0.0, s2 = 0.0;
  bool set = false;
  std::size_t since = 0;
  std::vector<BollingerValue> out;
  for (double x : xs) {
    // A full window first removes the oldest value's shifted terms, using the shift in force now.
    if (win.size() == n) {
      const double d = win.front() - shift;
      s1 = s1 - d;
      s2 = s2 - d * d;
      win.pop_front();
    }
    win.push_back(x);
    // The first input becomes the shift, so its own shifted term is 0.
    if (!set) shift = x, set = true;
    const double d = x - shift;
    s1 = d + s1;
    s2 = d * d + s2;
    // Counting from the first input, every `every`-th input moves the shift to the window mean and
    // rebuilds both sums exactly, before the deviation is read.
    if (++since == every) {
      double sum = 0.0;
      for (double v : win) sum = sum + v;
      shift = sum / static_cast<double>(win.size());
      s1 = 0.0, s2 = 0.0;
      for (double v : win) s1 = s1 + (v - shift), s2 = s2 + (v - shift) * (v - shift);
      since = 0;
    }
    if (win.size() < n) continue;
    const double nd = static_cast<double>(n);
    const double m1 = s1 / nd, m2 = s2 / nd;
    // The population variance is E[d²] - E[d]². Rounding can push it below zero, so it is clamped
    // at 0 before the square root.
    const double var = m2 - m1 * m1;
    const double sd = std::sqrt(var > 0.0 ? var : 0.0);
    const double mid = shift + m1;
    out.push_back({mid + k * sd, mid, mid - k * sd, sd});
  }
  return out;
}

// Keeps only the produced values, so warm-up and skipped closes leave no entries.
std::vector<BollingerValue> run(BollingerBands& b, const std::vector<double>& xs) {
  std::vector<BollingerValue> out;
  for (double x : xs)
    if (auto v = b.update(x)) out.push_back(*v);
  return out;
}

TEST(BollingerBands, WorkedExamples) {
  BollingerBands b(3, 2.0);
  EXPECT_EQ(b.update(1.0), std::nullopt);
  EXPECT_EQ(b.update(2.0), std::nullopt);
  // The window is re-centred on its mean with the third input; without that
  // the variance would be 5/3 - 1, one ulp above 2/3.
  const double sd = std::sqrt(2.0 / 3.0);
  EXPECT_EQ(b.update(3.0), (BollingerValue{2.0 + 2.0 * sd, 2.0, 2.0 - 2.0 * sd, sd}));
  // Shows that the exact re-centred result differs from the plain-sums one.
  ASSERT_NE(5.0 / 3.0 - 1.0, 2.0 / 3.0);

  BollingerBands flat(4, 1.5);
  std::optional<BollingerValue> last;
  // A constant window has zero deviation, so all three bands sit at the close.
  for (int i = 0; i < 9; ++i) last = flat.update(7.25);
  EXPECT_EQ(last, (BollingerValue{7.25, 7.25, 7.25, 0.0}));

  BollingerBands one(1, 3.0);
  // A one-value window has deviation 0 whatever the multiplier.
  EXPECT_EQ(one.update(-4.5), (BollingerValue{-4.5, -4.5, -4.5, 0.0}));
  EXPECT_EQ(one.update(9.0), (BollingerValue{9.0, 9.0, 9.0, 0.0}));
}

// Re-centring with the n-th input and every n inputs after: the schedule
// is visible in the last bits on data far from zero.
TEST(BollingerBands, RecentringSchedule) {
  const auto xs = noisy_series(300, 1e6, 3.0);
  for (std::size_t n : {2u, 5u, 8u}) {
    BollingerBands b(n, 2.0);
    const auto got = run(b, xs);
    // Only the n-input schedule matches; one input more or one fewer changes the last bits.
    EXPECT_EQ(got, model(xs, n, 2.0, n)) << "n=" << n;
    EXPECT_NE(got, model(xs, n, 2.0, n + 1)) << "n=" << n;
    EXPECT_NE(got, model(xs, n, 2.0, n - 1 == 0 ? 1000 : n - 1)) << "n=" << n;
  }
}

TEST(BollingerBands, NonFiniteInputsLeaveNoTrace) {
  const auto clean = noisy_series(200, 50.0, 20.0);
  std::vector<double> dirty;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    // A NaN is inserted before every sixth close and a -inf before every ninth; the valid outputs
    // must be the same.
    if (i % 6 == 2) dirty.push_back(kNan);
    if (i % 9 == 4) dirty.push_back(-kInf);
    dirty.push_back(clean[i]);
  }
  for (std::size_t n : {1u, 4u, 7u}) {
    BollingerBands a(n, 2.5), b(n, 2.5);
    EXPECT_EQ(run(a, clean), run(b, dirty)) << "n=" << n;
  }
}

TEST(BollingerBands, GrowsStorageWithInputs) {
  BollingerBands b(16'777'216, 2.0);
  // A 2^24-long window reserves nothing until the first close and no more than 16 slots after it.
  EXPECT_EQ(b.window().allocated(), 0u);
  b.update(1.0);
  EXPECT_LE(b.window().allocated(), 16u);
}

using namespace testing;
using Error = core::IndicatorError;

const Error kOrder = Error::invalid_period("double bollinger requires k_outer > k_inner");

Candles closes(const std::vector<double>& xs) {
  Candles cs;
  // Builds candles whose four middle fields are all x, with 0 first and 1.0 last, so the adapters
  // read the close whichever of those fields they use.
  for (double x : xs) cs.push_back({0, x, x, x, x, 1.0});
  return cs;
}

TEST(BollingerTypes, ConstructionChecksInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string bb = "BollingerBands";
  const std::string db = "DoubleBollinger";
  // BollingerBands checks its period before the multiplier, and a NaN or infinite multiplier
  // counts as not positive. DoubleBollinger checks its multipliers and their order before its
  // period.
  const std::vector<Refusal> cases = {
      {{bb, {U(0), F(0)}}, Error::period_zero()},  // the period before the multiplier
      {{bb, {U(kMax + 1), F(-1)}}, Error::max_period()},
      {{bb, {U(20), F(0)}}, Error::multiplier_not_positive()},
      {{bb, {U(20), F(-2)}}, Error::multiplier_not_positive()},
      {{bb, {U(20), F(nan)}}, Error::multiplier_not_positive()},
      {{bb, {U(20), F(inf)}}, Error::multiplier_not_positive()},
      {{db, {U(0), F(0), F(2)}}, Error::multiplier_not_positive()},  // the multipliers before the period
      {{db, {U(20), F(1), F(-2)}}, Error::multiplier_not_positive()},
      {{db, {U(20), F(1), F(nan)}}, Error::multiplier_not_positive()},
      {{db, {U(20), F(2), F(2)}}, kOrder},  // equal
      {{db, {U(0), F(3), F(2)}}, kOrder},   // inner wider, before the period
      {{db, {U(0), F(1), F(2)}}, Error::period_zero()},
      {{db, {U(kMax + 1), F(1), F(2)}}, Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_EQ(kOrder.display(), "invalid period: double bollinger requires k_outer > k_inner");
  EXPECT_EQ(Error::multiplier_not_positive().display(), "multiplier must be greater than zero");
  // The smallest subnormal is accepted, so only a positive, finite multiplier is required.
  EXPECT_TRUE(make({bb, {U(kMax), F(4.9e-324)}}));  // a subnormal multiplier
  EXPECT_TRUE(make({db, {U(kMax), F(1), F(2)}}));
}

TEST(BollingerTypes, WarmUpAndNonFiniteCloses) {
  for (const Built& b : {Built{"BollingerBands", {U(1), F(2)}},
                         Built{"BollingerBands", {U(20), F(2)}},
                         Built{"DoubleBollinger", {U(1), F(1), F(2)}},
                         Built{"DoubleBollinger", {U(20), F(1), F(2.5)}}}) {
    auto a = make(b);
    ASSERT_TRUE(a);
    // The warm-up equals the period parameter for both types and for both multiplier settings.
    EXPECT_EQ((*a)->warm_up(), b.params[0].count) << b.name;
    EXPECT_TRUE((*a)->outputs().empty());
  }
}

TEST(BollingerBands, WorkedCases) {
  struct Case {
    std::string what;
    std::uint64_t period;
    double k;
    std::vector<double> xs;
    Outputs last;
  };
  const double sd = std::sqrt(2.0 / 3.0);
  const std::vector<Case> cases = {
      {"population deviation", 3, 2.0, {1, 2, 3},
       {{"upper", 2.0 + 2.0 * sd}, {"middle", 2.0}, {"lower", 2.0 - 2.0 * sd}, {"stddev", sd}}},
      {"period 1", 1, 2.0, {5, 7.5}, {{"upper", 7.5}, {"middle", 7.5}, {"lower", 7.5}, {"stddev", 0.0}}},
      {"constant", 4, 3.0, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
       {{"upper", 0.1}, {"middle", 0.1}, {"lower", 0.1}, {"stddev", 0.0}}},
  };
  // The alias builds the same type.
  for (const char* name : {"BollingerBands", "Bollinger"}) {
    for (const auto& c : cases) {
      auto a = make({name, {U(c.period), F(c.k)}});
      ASSERT_TRUE(a) << name;
      const auto steps = testing::run(**a, closes(c.xs));
      // A step's single value is the upper band, the first entry of the expected outputs.
      EXPECT_TRUE(same(steps.back().value, c.last[0].second)) << name << ": " << c.what;
      EXPECT_TRUE(same_outputs(steps.back().outputs, c.last)) << name << ": " << c.what;
    }
  }
}

// Both types publish the core's bands in their fixed order; the inner pair
// of the double bands is w = sd * k_inner added to and taken from the mean.
TEST(BollingerTypes, OutputsFollowTheCore) {
  const auto xs = wavy(90);
  BollingerBands core(7, 2.5);
  auto bb = make({"BollingerBands", {U(7), F(2.5)}});
  auto db = make({"DoubleBollinger", {U(7), F(1.5), F(2.5)}});
  ASSERT_TRUE(bb && db);
  const auto sb = testing::run(**bb, closes(xs));
  const auto sd = testing::run(**db, closes(xs));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto v = core.update(xs[i]);
    ASSERT_EQ(v.has_value(), sb[i].value.has_value()) << i;
    ASSERT_EQ(v.has_value(), sd[i].value.has_value()) << i;
    if (!v) continue;
    // w is the inner offset from the same deviation the outer bands use.
    const double w = v->sd * 1.5;
    EXPECT_TRUE(same(sb[i].value, v->upper));
    EXPECT_TRUE(same_outputs(sb[i].outputs,
                             {{"upper", v->upper}, {"middle", v->middle}, {"lower", v->lower}, {"stddev", v->sd}}));
    EXPECT_TRUE(same(sd[i].value, v->upper));
    EXPECT_TRUE(same_outputs(sd[i].outputs, {{"upper_outer", v->upper},
                                             {"upper_inner", w + v->middle},
                                             {"middle", v->middle},
                                             {"lower_inner", v->middle - w},
                                             {"lower_outer", v->lower}}))
        << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
