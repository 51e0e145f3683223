/*
 * Tests three spread indicators fed spreads as pairs: SpreadAr1Coefficient, OuHalfLife and
 * SpreadHurst. The tests cover their minimum periods, the max-period refusal and warm-ups equal to
 * the period. They also check worked flat, rising and alternating spreads, and bit-exact values on
 * irregular series. Finally, they check that Hurst stays within [0, 1] and that refused bars leave
 * no trace.
 */
#include "indicators/pair/spread_hurst.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace spread_hurst_test {

using testing::after_warm_up;
using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::spread_pairs;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built ar1(std::uint64_t n) { return {"SpreadAr1Coefficient", {U(n)}}; }
Built ou(std::uint64_t n) { return {"OuHalfLife", {U(n)}}; }
Built hurst(std::uint64_t n) { return {"SpreadHurst", {U(n)}}; }

TEST(SpreadReversion, ChecksRunInOrder) {
  // AR(1) and OU need at least 3 bars, so 0 and 2 are refused.
  for (std::uint64_t n : {0U, 2U}) {
    testing::expect_refused({ar1(n), Error::invalid_period("AR(1) spread coefficient needs period >= 3")});
    testing::expect_refused({ou(n), Error::invalid_period("OU half-life needs period >= 3")});
  }
  for (std::uint64_t n : {0U, 7U})
    testing::expect_refused({hurst(n), Error::invalid_period("spread Hurst needs period >= 8")});
  // kHuge is refused by the same max-period check as kMax + 1.
  for (const Built& b : {ar1(kMax + 1), ou(kMax + 1), hurst(kMax + 1), hurst(testing::kHuge)})
    testing::expect_refused({b, Error::max_period()});
  // In each case checked, the warm-up equals the period.
  testing::expect_warm_up({ar1(3), 3});
  testing::expect_warm_up({ou(kMax), kMax});
  testing::expect_warm_up({hurst(8), 8});
}

TEST(SpreadReversion, WorkedSpreads) {
  const std::vector<double> flat(9, 5.0);
  const std::vector<double> rising{0, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<double> alternating{1, -1, 1, -1, 1, -1, 1, -1, 1};
  // A flat spread: no slope, no half-life, no usable lag.
  testing::expect_pair_values({ar1(8), spread_pairs(flat), after_warm_up(8, {0.0, 0.0})});
  testing::expect_pair_values({ou(8), spread_pairs(flat), after_warm_up(8, {0.0, 0.0})});
  testing::expect_pair_values({hurst(8), spread_pairs(flat), after_warm_up(8, {0.5, 0.5})});
  // A spread rising by 1: each level is the last plus 1, the change never
  // varies, and m(tau) = tau^2.
  testing::expect_pair_values({ar1(8), spread_pairs(rising), after_warm_up(8, {1.0, 1.0})});
  // A coefficient of exactly 1 also gives a half-life of 0, the same as for the flat spread.
  testing::expect_pair_values({ou(8), spread_pairs(rising), after_warm_up(8, {0.0, 0.0})});
  testing::expect_pair_values({hurst(8), spread_pairs(rising), after_warm_up(8, {1.0, 1.0})});
  // Alternating: AR(1) -1, half-life ln 2 / 2; period 8 uses lags 1 and 2,
  // and lag 2 has no spread, so one point: 0.5.
  testing::expect_pair_values({ar1(8), spread_pairs(alternating), after_warm_up(8, {-1.0, -1.0})});
  testing::expect_pair_values(
      {ou(8), spread_pairs(alternating), after_warm_up(8, {0.34657359027997264, 0.34657359027997264})});
  testing::expect_pair_values({hurst(8), spread_pairs(alternating), after_warm_up(8, {0.5, 0.5})});
}

TEST(SpreadReversion, IrregularSpreadsBitForBit) {
  const std::vector<double> digits{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7};
  // Period 5 on fourteen spreads gives ten values.
  testing::expect_pair_values(
      {ar1(5), spread_pairs(digits),
       after_warm_up(5, {-1.2962962962962963, 0.45098039215686275, -0.26717557251908397, -0.34838709677419355, -0.64,
                         -0.52, -0.4, 0.05263157894736842, 0.8431372549019608, 0.38461538461538464})});
  // OU on the same digits. Each value is a half-life, so all of them are positive here.
  testing::expect_pair_values(
      {ou(5), spread_pairs(digits),
       after_warm_up(
           5, {0.30185441734062135, 1.2625180788770431, 0.5470016906828484, 0.514056521467902, 0.4226507198536252,
               0.4560178819473324, 0.49510512897138953, 0.73165535725772, 4.418813276069652, 1.126364168409911})});
  // A walk, period 12: three lags; and the anti-persistent digits clamp to 0.
  const std::vector<double> walk{1, 3, 2, 3, 6, 7, 5, 4, 6, 7, 8, 7, 9, 10};
  // Fourteen bars with a warm-up of 12 give three values.
  testing::expect_pair_values(
      {hurst(12), spread_pairs(walk), after_warm_up(12, {0.5044577901958213, 0.5044577901958213, 0.4848294486887856})});
  testing::expect_pair_values({hurst(12), spread_pairs(digits), after_warm_up(12, {0.0, 0.0, 0.0})});
}

TEST(SpreadReversion, HurstStaysWithinTheUnitInterval) {
  auto a = testing::make(hurst(16));
  ASSERT_TRUE(a);
  // Only bars with a value are checked against the bounds.
  for (const auto& v : testing::feed_pairs(**a, testing::wavy_pairs(200))) {
    if (!v) continue;
    EXPECT_GE(*v, 0.0);
    EXPECT_LE(*v, 1.0);
  }
}

TEST(SpreadReversion, RefusedBarsLeaveNoTrace) {
  const auto clean = testing::wavy_pairs(60);
  const std::vector<PairIn> refused{{100.0, no}, {kNan, 50.0}, {100.0, kInf}};
  // Each type runs at a period above its minimum against the same refused bars.
  for (const Built& b : {ar1(5), ou(6), hurst(9)}) testing::expect_refused_bars_leave_no_trace(b, clean, refused);
}

}  // namespace
}  // namespace velmor::indicators
