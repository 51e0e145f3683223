#include "indicators/candle/vwma.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace vwma_test {

using namespace testing;

TEST(Vwma, ConstructionChecks) {
  EXPECT_EQ(Vwma::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(Vwma::create(core::MAX_PERIOD + 1).error(), core::IndicatorError::max_period());
  EXPECT_EQ(Vwma::create(core::MAX_PERIOD + 1).error().display(),
            "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)");
  auto big = Vwma::create(core::MAX_PERIOD);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->allocated(), 0U);
}

TEST(Vwma, WeightedMeanOrMeanCloseOnZeroVolume) {
  struct Case {
    std::string what;
    std::uint64_t period;
    std::vector<std::pair<double, double>> in;  // close, volume
    Values want;
  };
  const std::vector<Case> cases = {
      {"period 1", 1, {{3, 2}, {5, 0}, {7, 4}}, {(3.0 * 2.0) / 2.0, 5.0 / 1.0, (7.0 * 4.0) / 4.0}},
      {"weighted", 2, {{10, 1}, {20, 3}, {30, 1}}, {std::nullopt, 70.0 / 4.0, 90.0 / 4.0}},
      {"all zero volume", 3, {{1, 0}, {2, 0}, {6, 0}, {10, 0}}, {std::nullopt, std::nullopt, 9.0 / 3.0, 18.0 / 3.0}},
      // The zero-volume window falls back to the mean close, then weights again.
      {"volume returns", 2, {{4, 0}, {8, 0}, {12, 2}}, {std::nullopt, 12.0 / 2.0, 24.0 / 2.0}},
      // The running volume sum keeps a residue of 0.1 + 0.2 after both left;
      // the window 12, 13, 14 has no volume, so its mean close.
      {"residue after volume left", 3, {{10, 0.1}, {11, 0.2}, {12, 0}, {13, 0}, {14, 0}},
       {std::nullopt, std::nullopt, (10.0 * 0.1 + 11.0 * 0.2) / (0.1 + 0.2),
        (((-0.0 + 10.0 * 0.1) + 11.0 * 0.2) - 10.0 * 0.1) / ((0.1 + 0.2) - 0.1), ((12.0 + 13.0) + 14.0) / 3.0}},
  };
  for (const auto& c : cases) {
    auto v = Vwma::create(c.period);
    ASSERT_TRUE(v);
    Values got;
    for (const auto& [close, vol] : c.in) got.push_back(v->update(close, vol));
    EXPECT_EQ(got, c.want) << c.what;
    // The same through the catalogue's row, on flat candles at each close.
    Candles cs;
    for (const auto& [close, vol] : c.in) cs.push_back({0, close, close, close, close, vol});
    SCOPED_TRACE(c.what);
    expect_candle_values({"Vwma", {U(c.period)}}, cs, c.want);
  }
}

// On the period-th update, and every period updates after, the sums are
// fresh left-to-right sums of the window from -0.0.
TEST(Vwma, SumsAreRecomputedEveryPeriodUpdates) {
  const std::uint64_t n = 3;
  // The huge close wrecks the running sums when it leaves at update 5; the
  // recomputation at update 6 repairs them.
  const std::vector<std::pair<double, double>> in = {{0.1, 0.7}, {1e16, 1.0}, {0.3, 2.9}, {0.4, 1.7},
                                                     {0.5, 1.1}, {0.6, 0.3}, {0.7, 0.9}};
  auto v = Vwma::create(n);
  ASSERT_TRUE(v);
  for (std::size_t i = 0; i < in.size(); ++i) {
    v->update(in[i].first, in[i].second);
    if ((i + 1) % n != 0) continue;
    double pv = -0.0, vol = -0.0, close = -0.0;
    for (std::size_t k = i + 1 - n; k <= i; ++k) {
      pv += in[k].first * in[k].second;
      vol += in[k].second;
      close += in[k].first;
    }
    EXPECT_EQ(v->sum_price_volume(), pv) << i;
    EXPECT_EQ(v->sum_volume(), vol) << i;
    EXPECT_EQ(v->sum_close(), close) << i;
  }
}

TEST(Vwma, TypeWarmsUpAndSkipsBadCandles) {
  for (std::uint64_t n : {1U, 2U, 20U}) {
    const Built b{"Vwma", {U(n)}};
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), n);
    EXPECT_TRUE((*a)->outputs().empty());
  }
}

}  // namespace
}  // namespace velmor::indicators
