#include "indicators/patterns/harmonic_patterns.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "indicators/patterns/forming_patterns.hpp"

namespace velmor::indicators {
namespace harmonic_patterns_test {

using namespace testing;

const Built kGartley{"Gartley", {}};
const Built kBat{"Bat", {}};
const Built kButterfly{"Butterfly", {}};
const Built kCrab{"Crab", {}};
const Built kShark{"Shark", {}};
const Built kCypher{"Cypher", {}};
const Built kAbcd{"Abcd", {}};
const Built kThreeDrives{"ThreeDrives", {}};

TEST(HarmonicPatterns, WarmUps) {
  const std::vector<WarmUpCase> cases = {{kGartley, 6}, {kBat, 6},    {kButterfly, 6}, {kCrab, 6},
                                         {kShark, 6},   {kCypher, 6}, {kAbcd, 5},      {kThreeDrives, 8}};
  for (const auto& c : cases) {
    expect_warm_up(c);
  }
}

// X = 100, A = 200, B = 138.2, C = 176.4, D = 121.4: the value is +1.0 on
// the candle that confirms D (high 130 >= 1.05 x 121.4) and 0.0 around it.
TEST(Gartley, WorkedExample) {
  const Candles cs = swing_path({130, 100, 200, 138.2, 176.4, 121.4, 130, 131, 127});
  expect_same_values(values_through(kGartley, cs),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0, 1.0, 0.0, 0.0},
                     "gartley");
}

TEST(HarmonicPatterns, FoundAndNotFound) {
  const std::vector<SwingCase> cases = {
      // r1 = 70 / 100 is the window's upper bound exactly.
      {"gartley r1 at 0.7", kGartley, {130, 100, 200, 130, 172, 121.4, 130}, 1.0},
      {"gartley r1 at 0.70000001", kGartley, {130, 100, 200, 129.999999, 172, 121.4, 130}, 0.0},
      {"gartley shape fails as a bat", kBat, {130, 100, 200, 132, 160, 117, 124}, 0.0},
      {"bat shape fails as a gartley", kGartley, {130, 100, 200, 152, 176, 115, 122}, 0.0},
      {"crab shape fails as a butterfly", kButterfly, {130, 100, 200, 140, 178, 44, 47}, 0.0},
      // |B - A| / |A - X| = 0.5, |C - X| / |A - X| = 1.35, |D - C| / |C - X| = 105 / 135.
      {"cypher with C short of 1.272", kCypher, {130, 100, 200, 150, 220, 130, 140}, 0.0},
      // A = 100, B = 200, C = 150, D = 250: 0.5, 2.0 and equal legs.
      {"abcd legs 100 and 120", kAbcd, {130, 100, 200, 150, 270, 250}, 0.0},
      {"abcd CD beyond 2.618", kAbcd, {130, 100, 200, 150, 300, 280}, 0.0},
      // Corrections of 50, drives of 70.
      {"last drive too long", kThreeDrives, {200, 150, 220, 170, 240, 190, 300, 282}, 0.0},
  };
  for (const auto& c : cases) expect_swing_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kGartley, kBat, kButterfly, kCrab, kShark, kCypher, kAbcd, kThreeDrives});
}

// The tracker never confirms two equal prices in a row, so the rule is fed
// directly: a zero XA leg gives undefined ratios, which fail every window.
TEST(HarmonicPatterns, ZeroLegFailsEveryWindow) {
  const std::array<SwingPoint, 5> p = {SwingPoint{100, -1, 0}, SwingPoint{100, 1, 1}, SwingPoint{80, -1, 2},
                                       SwingPoint{90, 1, 3}, SwingPoint{70, -1, 4}};
  const std::span<const SwingPoint, 5> s(p);
  for (const auto* w : {&harmonic::kGartley, &harmonic::kBat, &harmonic::kButterfly, &harmonic::kCrab,
                        &harmonic::kShark})
    EXPECT_EQ(harmonic::xabcd(s, *w), 0.0);
  EXPECT_EQ(harmonic::cypher(s), 0.0);
  const std::array<SwingPoint, 4> legs = {SwingPoint{100, -1, 0}, SwingPoint{100, 1, 1}, SwingPoint{100, -1, 2},
                                          SwingPoint{100, 1, 3}};
  EXPECT_EQ(harmonic::abcd(std::span<const SwingPoint, 4>(legs)), 0.0);
}

}  // namespace
}  // namespace velmor::indicators
