/*
 * Tests the breadth types that carry state from bar to bar: running advance-decline and volume
 * lines, the McClellan oscillator and its summation, and averaged thrust and high-low shares.
 * Sections come from moves, which builds members of change plus or minus 1 and volume 1, or from
 * extremes, which flags new highs and lows. A bar without a section returns nothing, and the next
 * section carries on from the earlier state. Expected values are written as explicit sums so that
 * rounding order and zero signs match.
 */
#include "indicators/feed/cumulative_breadth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/section_fixture.hpp"

namespace velmor::indicators {
namespace cumulative_breadth_test {

using namespace testing;

const Built kAd{"AdvanceDecline", {}};
const Built kAdVol{"AdVolumeLine", {}};
const Built kCvi{"CumulativeVolumeIndex", {}};
const Built kMco{"McClellanOscillator", {}};
const Built kMsi{"McClellanSummationIndex", {}};
Built thrust(std::uint64_t n) { return {"BreadthThrust", {U(n)}}; }
Built high_low(std::uint64_t n) { return {"HighLowIndex", {U(n)}}; }

// a advancers and d decliners, each of volume 1.
core::CrossSection moves(int a, int d) {
  core::CrossSection s;
  for (int i = 0; i < a; ++i) s.members.push_back({1.0, 1.0, false, false, false, false});
  for (int i = 0; i < d; ++i) s.members.push_back({-1.0, 1.0, false, false, false, false});
  // With no movers one unchanged member is added, so the section is never empty and the advancers'
  // share becomes 0/1.
  if (s.members.empty()) s.members.push_back({0.0, 1.0, false, false, false, false});
  return s;
}

// h members at a new high and l at a new low (one unchanged member at
// least).
core::CrossSection extremes(int h, int l) {
  core::CrossSection s;
  // The unchanged member keeps the section non-empty even for extremes(0, 0).
  s.members.push_back({0.0, 1.0, false, false, false, false});
  for (int i = 0; i < h; ++i) s.members.push_back({0.0, 1.0, true, false, false, false});
  for (int i = 0; i < l; ++i) s.members.push_back({0.0, 1.0, false, true, false, false});
  return s;
}

TEST(CumulativeBreadth, AdvanceDeclineLine) {
  // Running net advancers: 3 - 1 = 2, then 1 - 2 added gives 1, and moves(0, 0) adds 0.
  expect_sections(kAd, {moves(3, 1), moves(1, 2), std::nullopt, moves(0, 0)}, {2.0, 1.0, std::nullopt, 1.0});
}

TEST(CumulativeBreadth, VolumeLinesAreOneType) {
  const auto a = section({{1.0, 10.0}, {-1.0, 4.0}, {0.0, 99.0}, {2.0, 0.5}});
  const auto b = section({{-1.0, 3.0}, {-2.0, 0.25}});
  // Up volume is 10 + 0.5 from both members with a positive change, down volume is 4, and the
  // unchanged 99 is left out. The last term is the line's starting 0.
  const double first = ((-0.0 + 10.0) + 0.5) - (-0.0 + 4.0) + 0.0;
  const double second = (-0.0 - ((-0.0 + 3.0) + 0.25)) + first;
  for (const auto& built : {kAdVol, kCvi})
    expect_sections(built, {a, std::nullopt, b}, {first, std::nullopt, second});
}

TEST(CumulativeBreadth, McClellanOscillatorAndSummation) {
  // The first section, 1 up and 3 down, gives x = (1 - 3) / 4 * 1000 = -500 and seeds both
  // averages there, so its value is 0. The third section gives x = 500, and the averages move 0.1
  // and 0.05 of the gap: -400 and -450, a value of 50.
  const double fast = -500.0 + (500.0 - -500.0) * 0.1;
  const double slow = -500.0 + (500.0 - -500.0) * 0.05;
  EXPECT_EQ(fast, -400.0);
  EXPECT_EQ(slow, -450.0);
  // x = (A - D) / max(A + D, 1) * 1000; the first bar seeds both averages.
  const double x3 = ((2.0 - 1.0) / 3.0) * 1000.0;
  const double fast3 = fast + (x3 - fast) * 0.1;
  const double slow3 = slow + (x3 - slow) * 0.05;
  // No movers: x = 0 / 1.
  const double fast4 = fast3 + (0.0 - fast3) * 0.1;
  const double slow4 = slow3 + (0.0 - slow3) * 0.05;
  const std::vector<SectionOpt> bars{moves(1, 3), std::nullopt, moves(3, 1), moves(2, 1), moves(0, 0)};
  expect_sections(kMco, bars, {0.0, std::nullopt, 50.0, fast3 - slow3, fast4 - slow4});
  const double sum3 = (fast3 - slow3) + 50.0;
  // The summation index adds each oscillator value to a total that starts with the first bar's 0.
  // The absent bar adds nothing.
  expect_sections(kMsi, bars, {0.0, std::nullopt, 50.0, sum3, (fast4 - slow4) + sum3});
}

TEST(CumulativeBreadth, BreadthThrustAverage) {
  // Period 1: alpha 1, beta 0, so the value is the advancers' share itself.
  expect_sections(thrust(1), {moves(1, 3), std::nullopt, moves(2, 0), moves(0, 0)},
                  {1.0 / 4.0, std::nullopt, 1.0, 0.0});
  // Period 3: the mean of the first three shares, then fused steps.
  const double seed = ((-0.0 + 1.0 / 4.0) + 2.0 / 3.0) + 0.0 / 1.0;
  // alpha = 2 / (period + 1) = 0.5. The seed is the mean of shares 1/4, 2/3 and 0/1, and the fifth
  // bar's share is 3/5.
  const double alpha = 2.0 / (3.0 + 1.0);
  const double next = std::fma(alpha, 3.0 / 5.0, (1.0 - alpha) * (seed / 3.0));
  expect_sections(thrust(3), {moves(1, 3), moves(2, 1), std::nullopt, moves(0, 0), moves(3, 2)},
                  {std::nullopt, std::nullopt, std::nullopt, seed / 3.0, next});
}

TEST(CumulativeBreadth, HighLowIndexAverage) {
  // Each share is highs * 100 / (highs + lows), with 0 when there are neither: 1 and 1 give 50, 0
  // and 0 give 0, and 3 and 1 give 75. Window 2 averages the last two sections received.
  expect_sections(high_low(2), {extremes(1, 1), std::nullopt, extremes(0, 0), extremes(3, 1)},
                  {std::nullopt, std::nullopt, (50.0 + 0.0) / 2.0, (0.0 + (3.0 * 100.0) / 4.0) / 2.0});
}

TEST(CumulativeBreadth, ConstructorChecks) {
  for (const auto& make_one : {&thrust, &high_low}) {
    expect_refused({make_one(0), core::IndicatorError::period_zero()});
    expect_refused({make_one(kMax + 1), core::IndicatorError::max_period()});
    // Any period above kMax is refused with the same max-period error, however large.
    expect_refused({make_one(kHuge), core::IndicatorError::max_period()});
    auto a = make(make_one(kMax));
    ASSERT_TRUE(a);
    // The averaged types need a full window of sections, so warm-up equals the period.
    EXPECT_EQ((*a)->warm_up(), kMax);
    auto b = make(make_one(7));
    ASSERT_TRUE(b);
    EXPECT_EQ((*b)->warm_up(), 7u);
  }
  for (const auto& b : {kAd, kAdVol, kCvi, kMco, kMsi}) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.name;
    // The cumulative types give a value from their first section.
    EXPECT_EQ((*a)->warm_up(), 1u) << b.name;
  }
}

}  // namespace
}  // namespace velmor::indicators
