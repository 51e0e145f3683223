/*
 * Runs six moving averages that are built from one count parameter through shared checks. These
 * cover the period limits of 1 through 16777216, a warm-up equal to the period, the first value on
 * the nth close, the period-one identity, and skipping of non-finite closes so that they leave no
 * trace in later values.
 */
#include "indicators/averages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "close_fixture.hpp"

namespace velmor::indicators {
namespace {

using testing::feed;
using testing::Values;

struct Type {
  std::string name;
  Builder build;
};

const std::vector<Type>& types() {
  static const std::vector<Type> t = {{"Sma", &build<Sma>},     {"Ema", &build<Ema>},     {"Wma", &build<Wma>},
                                      {"Smma", &build<Smma>},   {"Trima", &build<Trima>}, {"McGinleyDynamic", &build<McGinleyDynamic>}};
  return t;
}

// Wraps the count as the single parameter in a one-element span, the form every builder takes.
BuildResult build(const Type& t, std::uint64_t n) {
  const Param p = Param::of_count(n);
  return t.build(std::span<const Param>(&p, 1));
}

TEST(Averages, ConstructorChecks) {
  for (const auto& t : types()) {
    EXPECT_EQ(build(t, 0).error(), core::IndicatorError::period_zero()) << t.name;
    // 16777217 is one past the largest accepted period, and the full uint64 maximum is refused the
    // same way.
    EXPECT_EQ(build(t, 16777217).error(), core::IndicatorError::max_period()) << t.name;
    EXPECT_EQ(build(t, 18446744073709551615ULL).error(), core::IndicatorError::max_period()) << t.name;
    for (std::uint64_t n : {1ULL, 7ULL, 16777216ULL}) {
      auto a = build(t, n);
      ASSERT_TRUE(a) << t.name;
      EXPECT_EQ((*a)->warm_up(), n) << t.name;
      EXPECT_TRUE((*a)->outputs().empty()) << t.name;
    }
  }
}

TEST(Averages, FirstValueComesWithThePeriodthClose) {
  const std::vector<double> closes = {4.0, 2.0, 6.0, 8.0, 5.0};
  for (const auto& t : types()) {
    auto a = *build(t, 4);
    const auto v = feed(*a, closes);
    EXPECT_EQ((Values{v[0], v[1], v[2]}), (Values(3, std::nullopt))) << t.name;
    ASSERT_TRUE(v[3]) << t.name;
    ASSERT_TRUE(v[4]) << t.name;
    if (t.name == "Wma") {
      // Weights 1 to 4 over closes 4, 2, 6, 8 give 58 / 10 = 5.8.
      EXPECT_EQ(*v[3], (4.0 + 4.0 + 18.0 + 32.0) / 10.0);
    } else if (t.name == "Trima") {
      // Inner means over 2: 3, 4, 7; their mean over 3.
      EXPECT_EQ(*v[3], 14.0 / 3.0);
    } else {
      // The remaining averages are expected to give the plain mean of 4, 2, 6, 8, which is 5, as
      // their first value.
      EXPECT_EQ(*v[3], 5.0) << t.name;
    }
  }
}

TEST(Averages, PeriodOneEqualsTheClose) {
  const std::vector<double> closes = {3.0, 1.5, 9.25, 0.125};
  for (const auto& t : types()) {
    // McGinleyDynamic is skipped because its period-one output is not simply the close.
    if (t.name == "McGinleyDynamic") continue;  // adapts towards the close instead
    auto a = *build(t, 1);
    EXPECT_EQ(feed(*a, closes), Values(closes.begin(), closes.end())) << t.name;
  }
}

TEST(Averages, NonFiniteClosesAreSkipped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> clean = {1.0, 2.5, 0.75, 4.0, 3.5, 2.0, 6.25, 1.0};
  std::vector<double> dirty;
  for (double c : clean) {
    dirty.push_back(c);
    // Each clean close is followed by a NaN and a -inf. So clean output i should reappear at index
    // 3i, with no value at the two indices after it.
    dirty.push_back(nan);
    dirty.push_back(-inf);
  }
  for (const auto& t : types()) {
    auto a = *build(t, 3);
    auto b = *build(t, 3);
    const auto want = feed(*a, clean);
    const auto got = feed(*b, dirty);
    for (std::size_t i = 0; i < clean.size(); ++i) {
      EXPECT_EQ(got[3 * i], want[i]) << t.name << " " << i;
      EXPECT_EQ(got[3 * i + 1], std::nullopt);
      EXPECT_EQ(got[3 * i + 2], std::nullopt);
    }
  }
}

}  // namespace
}  // namespace velmor::indicators
