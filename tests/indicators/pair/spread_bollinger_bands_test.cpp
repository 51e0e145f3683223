#include "indicators/pair/spread_bollinger_bands.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace spread_bollinger_bands_test {

using testing::Built;
using testing::F;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::spread_pairs;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built rs(std::uint64_t ma, std::uint64_t rsi) {
  return {"RelativeStrengthAB", {U(ma), U(rsi)}};
}
Built bands(std::uint64_t n, double k) { return {"SpreadBollingerBands", {U(n), F(k)}}; }

std::vector<core::Output> band_outputs(double middle, double upper, double lower, double pb) {
  return {{"middle", middle}, {"upper", upper}, {"lower", lower}, {"percent_b", pb}};
}

TEST(RelativeStrengthAB, ChecksRunInOrder) {
  testing::expect_refused({rs(0, 0), Error::period_zero()});
  testing::expect_refused({rs(kMax + 1, 0), Error::max_period()});
  testing::expect_refused({rs(1, 0), Error::period_zero()});
  testing::expect_refused({rs(1, kMax + 1), Error::max_period()});
  testing::expect_warm_up({rs(3, 5), 6});
  testing::expect_warm_up({rs(10, 2), 10});
  testing::expect_warm_up({rs(kMax, kMax), kMax + 1});
}

TEST(RelativeStrengthAB, FirstValueAtTheLaterCore) {
  for (auto [ma, rsi, first] : {std::tuple{3U, 5U, 6U}, std::tuple{10U, 2U, 10U}}) {
    auto a = testing::make(rs(ma, rsi));
    ASSERT_TRUE(a);
    const auto got = testing::feed_pairs(**a, testing::wavy_pairs(20));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].has_value(), i + 1 >= first) << i;
  }
}

TEST(RelativeStrengthAB, ConstantRatio) {
  // x = 2y: ratio 2, its average 2, no movement: RSI 50. A negative
  // reference gives a negative ratio.
  std::vector<PairIn> pairs;
  for (double y : {5.0, 7.0, 3.0, 4.0, 9.0, 6.0}) pairs.push_back({2.0 * y, y});
  testing::expect_pair_outputs(rs(3, 5), pairs, {{"ratio", 2.0}, {"ratio_ma", 2.0}, {"ratio_rsi", 50.0}});
  std::vector<PairIn> negative;
  for (double y : {-5.0, -7.0, -3.0}) negative.push_back({2.0 * -y, y});
  testing::expect_pair_outputs(rs(3, 2), negative, {{"ratio", -2.0}, {"ratio_ma", -2.0}, {"ratio_rsi", 50.0}});
}

TEST(RelativeStrengthAB, ZeroReferenceStepsNeitherCore) {
  // A ratio that overflows to infinity passes the guard, but both cores
  // ignore it.
  testing::expect_refused_bars_leave_no_trace(
      rs(4, 3), testing::wavy_pairs(40), {{100.0, 0.0}, {100.0, -0.0}, {100.0, no}, {kNan, 5.0}, {1e308, 1e-300}});
}

TEST(SpreadBollingerBands, ChecksRunInOrder) {
  const Error period = Error::invalid_period("spread bollinger bands needs period >= 2");
  const Error k = Error::invalid_parameter("spread bollinger bands needs num_std > 0");
  testing::expect_refused({bands(1, 0.0), period});
  testing::expect_refused({bands(kMax + 1, 0.0), Error::max_period()});
  for (double v : {0.0, -0.0, -2.0}) testing::expect_refused({bands(2, v), k});
  testing::expect_warm_up({bands(2, 5e-324), 2});
  testing::expect_warm_up({bands(kMax, 2.0), kMax});
}

TEST(SpreadBollingerBands, WorkedBands) {
  // Spreads 0 then 2: middle 1, deviation 1; the current spread on a band
  // gives 1 at the upper and 0 at the lower.
  testing::expect_pair_outputs(bands(2, 1.0), spread_pairs({0, 2}), band_outputs(1.0, 2.0, 0.0, 1.0));
  testing::expect_pair_outputs(bands(2, 1.0), spread_pairs({2, 0}), band_outputs(1.0, 2.0, 0.0, 0.0));
  testing::expect_pair_outputs(bands(2, 2.0), spread_pairs({2, 0}), band_outputs(1.0, 3.0, -1.0, 0.25));
  // A flat spread: the bands meet the middle.
  testing::expect_pair_outputs(bands(3, 2.0), spread_pairs({4, 4, 4, 4}), band_outputs(4.0, 4.0, 4.0, 0.5));
  testing::expect_pair_values({bands(3, 2.0), spread_pairs({4, 4, 4, 4}), {no, no, 4.0, 4.0}});
}

TEST(SpreadBollingerBands, NoWidthGivesOneHalf) {
  // A width of 1e-300 around a middle of 1 vanishes in both sums: upper and
  // lower are both 1, and the spread 2 would sit at (2 - 1) / 0.
  testing::expect_pair_outputs(bands(2, 1e-300), spread_pairs({0, 2}), band_outputs(1.0, 1.0, 1.0, 0.5));
  // Spreads of 1e308 - (-1e308) overflow: the middle is NaN, the clamped
  // variance 0, so the width is 0 while the bands are NaN apart.
  auto a = testing::make(bands(2, 2.0));
  ASSERT_TRUE(a);
  const auto held = testing::feed_pairs_outputs(**a, {{1e308, -1e308}, {1e308, -1e308}}).back();
  ASSERT_EQ(held.size(), 4U);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(held[i].second)) << held[i].first;
  EXPECT_EQ(held[3].second, 0.5);
}

TEST(SpreadBollingerBands, RefusedBarsLeaveNoTrace) {
  testing::expect_refused_bars_leave_no_trace(bands(5, 2.0), testing::wavy_pairs(60),
                                              {{100.0, no}, {kNan, 50.0}, {100.0, kInf}});
}

}  // namespace
}  // namespace velmor::indicators
