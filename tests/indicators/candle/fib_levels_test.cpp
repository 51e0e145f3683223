/*
 * Tests the static levels functions of nine Fibonacci-style types against hand-computed swing
 * geometry. Each takes swing points, a bar index and an output array. The price tools
 * (GoldenPocket, FibRetracement, AutoFib, FibProjection, FibExtension) depend only on the points.
 * FibFan, FibArcs and FibChannel also depend on the bar, and FibTimeZones tracks bars since the
 * last point. The closing tests run the built indicators over one candle series to check when
 * values begin and their warm-up.
 */
#include "indicators/candle/fib_levels.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace fib_levels_test {

using namespace testing;

// Candle with the given high and low, with open and close both at the low.
core::Candle hl(double h, double l) { return {0, l, h, l, l, 1.0}; }

// Places the points every step bars from first_bar, so time-based tools see real bar gaps.
std::vector<SwingPoint> points(std::initializer_list<double> prices, std::uint64_t first_bar = 0, std::uint64_t step = 1) {
  std::vector<SwingPoint> out;
  std::uint64_t bar = first_bar;
  for (double p : prices) {
    out.push_back({p, 0.0, bar});
    bar += step;
  }
  return out;
}

// A bit-pattern comparison: it tells 0.0 from -0.0 and checks the exact rounding of each level.
bool bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

template <std::size_t N>
void expect_bits(const std::array<double, N>& got, const std::array<double, N>& want, const char* what) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_TRUE(bits(got[i], want[i])) << what << " output " << i << " got " << got[i];
}

TEST(FibLevels, PriceLevelsOfTheWorkedSwings) {
  const auto ab = points({100.0, 200.0});
  std::array<double, 3> gp{};
  GoldenPocket::levels(ab, 5, gp);
  // Retracement from B: ratio * (A - B) + B. For A = 100 and B = 200, 0.65 gives exactly 135 and
  // 0.618 gives 138.2.
  const double a = 0.618 * -100.0 + 200.0, b = 0.65 * -100.0 + 200.0;
  expect_bits(gp, {b, (b + a) * 0.5, a}, "GoldenPocket");
  EXPECT_EQ(gp[0], 135.0);

  std::array<double, 7> fr{};
  FibRetracement::levels(ab, 5, fr);
  // Seven levels run from B (index 0) to A (index 6); the half level is index 3.
  EXPECT_EQ(fr[0], 200.0);
  EXPECT_EQ(fr[3], 150.0);
  EXPECT_EQ(fr[6], 100.0);
  EXPECT_TRUE(bits(fr[4], 0.618 * -100.0 + 200.0));

  // Legs 100, 50, 110, 60, 30: the 150 -> 260 leg is drawn.
  std::array<double, 7> af{};
  // The largest leg, 110 from 150 to 260, is drawn: 260 at index 0 and 150 at index 6.
  AutoFib::levels(points({100.0, 200.0, 150.0, 260.0, 200.0, 230.0}), 9, af);
  EXPECT_EQ(af[0], 260.0);
  EXPECT_EQ(af[6], 150.0);
  EXPECT_TRUE(bits(af[2], 0.382 * -110.0 + 260.0));
  // Equal legs: the later one wins.
  AutoFib::levels(points({100.0, 200.0, 100.0}), 9, af);
  // Two legs of 100: the later leg, 200 to 100, is drawn, so index 0 is its end, 100.
  EXPECT_EQ(af[0], 100.0);

  std::array<double, 4> fp{};
  FibProjection::levels(points({100.0, 200.0, 150.0}), 9, fp);
  // Projections start at the third point, 150, and add ratio * the first leg of 100.
  expect_bits(fp, {0.618 * 100.0 + 150.0, 250.0, 1.618 * 100.0 + 150.0, 2.618 * 100.0 + 150.0}, "FibProjection");

  std::array<double, 5> fe{};
  FibExtension::levels(ab, 9, fe);
  // Extensions start from A, 100, and add ratio * the leg.
  expect_bits(fe, {1.272 * 100.0 + 100.0, 1.414 * 100.0 + 100.0, 1.618 * 100.0 + 100.0, 300.0, 2.618 * 100.0 + 100.0},
              "FibExtension");
}

TEST(FibLevels, LinesThatMoveWithTheBar) {
  // A at bar 10, B at bar 14: four bars of move.
  const auto ab = points({100.0, 200.0}, 10, 4);
  std::array<double, 3> fan{};
  // On B's bar the move has run one leg length, so the 0.5 fan line is at 150.
  FibFan::levels(ab, 14, fan);  // on B's bar
  EXPECT_EQ(fan[1], 100.0 + 0.5 * (200.0 - 100.0));
  FibFan::levels(ab, 16, fan);
  // At bar 16, six bars after A over a four-bar leg, each fan line is ratio * 100 * 1.5 + 100.
  expect_bits(fan, {(0.618 * 100.0) * 1.5 + 100.0, (0.5 * 100.0) * 1.5 + 100.0, (0.382 * 100.0) * 1.5 + 100.0}, "FibFan");

  std::array<double, 3> arcs{};
  FibArcs::levels(ab, 14, arcs);  // t = 0: the retracement levels
  expect_bits(arcs, {(0.382 * -100.0) * 1.0 + 200.0, (0.5 * -100.0) * 1.0 + 200.0, (0.618 * -100.0) * 1.0 + 200.0},
              "FibArcs at B");
  // t = (bar - 14) / 4: bar 18 gives 1, and any later bar keeps the arcs on B.
  for (std::uint64_t n : {18u, 19u, 40u}) {  // t >= 1: shrunk onto B
    FibArcs::levels(ab, n, arcs);
    expect_bits(arcs, {200.0, 200.0, 200.0}, "FibArcs after the move");
  }

  std::array<double, 4> ch{};
  // The points fall at bars 0, 2 and 4. The base line runs from A (100) to C (120) with a slope of
  // 5 and reaches 130 at bar 6.
  FibChannel::levels(points({100.0, 200.0, 120.0}, 0, 2), 6, ch);
  // The width is B minus the base line at bar 2: 200 - 110 = 90.
  const double slope = 20.0 / 4.0, base = 6.0 * slope + 100.0, w = 200.0 - (2.0 * slope + 100.0);
  expect_bits(ch, {base, 0.618 * w + base, w + base, 1.618 * w + base}, "FibChannel");
}

TEST(FibLevels, TimeZones) {
  struct Case {
    std::uint64_t e;
    double on, next;
  };
  // With e bars after B, on is 1 for e in 1, 2, 3, 5, 8, 13, 21, and next is the distance to the
  // next such e; for example e = 6 gives 8 - 6 = 2.
  for (const Case& c : std::vector<Case>{{0, 0.0, 1.0}, {1, 1.0, 1.0}, {2, 1.0, 1.0}, {4, 0.0, 1.0},
                                         {5, 1.0, 3.0}, {6, 0.0, 2.0}, {13, 1.0, 8.0}}) {
    std::array<double, 2> tz{};
    FibTimeZones::levels(points({100.0, 200.0}, 3, 4), 7 + c.e, tz);
    EXPECT_EQ(tz[0], c.on) << c.e;
    EXPECT_EQ(tz[1], c.next) << c.e;
  }
}

// Swing high 300 (bar 0), low 100 (bar 1), high 200 (bar 2, confirmed on 3).
const std::vector<core::Candle> kSwings = {hl(300, 290), hl(280, 100), hl(200, 190), hl(195, 150), hl(155, 151)};

TEST(FibLevels, ValuesStartOnceEnoughSwingsAreHeld) {
  struct Case {
    Built built;
    std::size_t first;  // candle of the first value
  };
  for (const Case& c : std::vector<Case>{{{"FibTimeZones", {}}, 2},
                                         {{"GoldenPocket", {}}, 3},
                                         {{"FibProjection", {}}, 4},
                                         {{"FibChannel", {}}, 4}}) {
    auto a = make(c.built);
    ASSERT_TRUE(a);
    // One series serves every type; first is 1-based, so candle i + 1 should have a value exactly
    // when it reaches first.
    const auto steps = run(**a, kSwings);
    for (std::size_t i = 0; i < steps.size(); ++i)
      EXPECT_EQ(steps[i].value.has_value(), i + 1 >= c.first) << c.built.name << " candle " << i + 1;
  }
  // Held points 100 then 200 once the fourth candle confirms the high.
  auto gp = make({"GoldenPocket", {}});
  ASSERT_TRUE(gp);
  const auto steps = run(**gp, kSwings);
  EXPECT_EQ(steps[3].outputs.at(0).second, 135.0);
  // The level holds at 135 on the next candle, because no new swing is confirmed.
  EXPECT_EQ(*steps[4].value, 135.0);  // constant between confirmations
}

TEST(FibLevels, WarmUpIsTwoPoints) {
  for (const Built& b : {Built{"AutoFib", {}}, Built{"FibArcs", {}},
                         Built{"FibTimeZones", {}}}) {
    auto a = make(b);
    ASSERT_TRUE(a);
    // These three types report a warm-up of 2.
    EXPECT_EQ((*a)->warm_up(), 2u);
  }
}

}  // namespace
}  // namespace velmor::indicators
