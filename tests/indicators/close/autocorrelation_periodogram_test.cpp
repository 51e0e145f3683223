#include "indicators/close/autocorrelation_periodogram.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace autocorrelation_periodogram_test {

using namespace testing;
using core::IndicatorError;

TEST(AutocorrelationPeriodogram, WarmUpAndChecks) {
  expect_warm_up({{"AutocorrelationPeriodogram", {U(10), U(48)}}, 51});
  const IndicatorError order =
      IndicatorError::invalid_period("autocorrelation periodogram needs AvgLength < min_period < max_period");
  const IndicatorError lp = IndicatorError::invalid_period("lp_period must be strictly less than hp_period");
  const IndicatorError max = IndicatorError::max_period();
  const std::vector<Refusal> cases = {
      {{"AutocorrelationPeriodogram", {U(0), U(48)}}, IndicatorError::period_zero()},
      {{"AutocorrelationPeriodogram", {U(3), U(0)}}, IndicatorError::period_zero()},
      {{"AutocorrelationPeriodogram", {U(3), U(48)}}, order},
      {{"AutocorrelationPeriodogram", {U(12), U(12)}}, order},
      {{"AutocorrelationPeriodogram", {U(4), U(10)}}, lp},
      // No bound of its own on the longest period, but the window and the
      // cosine-sine terms per bar must be countable and feasible.
      {{"AutocorrelationPeriodogram", {U(4), U(kHuge)}}, max},
      {{"AutocorrelationPeriodogram", {U(4), U(kHuge - 3)}}, max},
      {{"AutocorrelationPeriodogram", {U(4), U(1U << 15)}}, max},
      {{"AutocorrelationPeriodogram", {U((1U << 27) - 2), U(1U << 27)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
  // 2 * (2^27 - 2) terms: accepted; nothing is allocated before values come.
  EXPECT_TRUE(make({"AutocorrelationPeriodogram", {U((1U << 27) - 1), U(1U << 27)}}));
  EXPECT_TRUE(make({"AutocorrelationPeriodogram", {U(kMax), U(kMax + 1)}}));
}

// A constant close leaves every correlation 0: the value is the shortest
// period.
TEST(AutocorrelationPeriodogram, ConstantInputGivesTheShortestPeriod) {
  auto a = make({"AutocorrelationPeriodogram", {U(6), U(20)}});
  ASSERT_TRUE(a);
  const Values v = feed(**a, std::vector<double>(40, 42.0));
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(same(v[i], i + 1 >= 23 ? Opt(6.0) : Opt())) << i + 1;
}

// On a pure cycle the estimate settles near the cycle's length.
TEST(AutocorrelationPeriodogram, FindsTheCycleOfASineWave) {
  for (double len : {16.0, 24.0}) {
    auto a = make({"AutocorrelationPeriodogram", {U(8), U(48)}});
    ASSERT_TRUE(a);
    std::vector<double> xs;
    for (int i = 0; i < 400; ++i) xs.push_back(100.0 + 10.0 * std::sin(6.283185307179586 * i / len));
    const Values v = feed(**a, xs);
    ASSERT_TRUE(v.back());
    EXPECT_NEAR(*v.back(), len, 2.0);
    for (const auto& x : v)
      if (x) {
        EXPECT_GE(*x, 8.0);
        EXPECT_LE(*x, 48.0);
      }
  }
}

// The table of cosines and sines (up to 65,536 terms per bar) and the terms
// computed on every bar give the same bits, just under and just over the
// switch: 255 x 256 = 65,280 and 256 x 257 = 65,792 terms.
TEST(AutocorrelationPeriodogram, TableAndDirectTermsAgree) {
  const auto xs = wavy(300);
  for (std::uint64_t b : {258U, 259U}) {
    auto deflt = AutocorrelationPeriodogram::create(4, b);
    auto table = AutocorrelationPeriodogram::create_with_table_limit(4, b, UINT64_MAX);
    auto direct = AutocorrelationPeriodogram::create_with_table_limit(4, b, 0);
    ASSERT_TRUE(deflt && table && direct);
    EXPECT_EQ(deflt->uses_table(), b == 258U);
    EXPECT_TRUE(table->uses_table());
    EXPECT_FALSE(direct->uses_table());
    const Values t = step_all(*table, xs);
    const Values d = step_all(*direct, xs);
    std::size_t values = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      EXPECT_TRUE(same(t[i], d[i])) << b << " close " << i + 1;
      values += t[i].has_value();
    }
    EXPECT_EQ(values, xs.size() - (b + 2));
  }
}

}  // namespace
}  // namespace velmor::indicators
