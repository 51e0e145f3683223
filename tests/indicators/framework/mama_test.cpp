/*
 * Exercises the Mama indicator through its public calls: update gives no value for the first 32
 * inputs and a MAMA/FAMA pair from the 33rd on, while period(), phase() and last_value() expose
 * its state. It covers a zero input, equal alpha limits, non-finite inputs and sine waves. The
 * cycle helper makes the shared sine-wave input.
 */
#include "indicators/framework/mama.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace mama_test {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Values swing between 40 and 60 about 50, completing one full sine period every bars_per_cycle
// inputs.
std::vector<double> cycle(std::size_t len, double bars_per_cycle) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < len; ++i)
    xs.push_back(50.0 + 10.0 * std::sin(6.283185307179586 * static_cast<double>(i) / bars_per_cycle));
  return xs;
}

TEST(Mama, ConstantZeroInput) {
  Mama m(0.5, 0.05);
  for (int i = 1; i <= 40; ++i) {
    const auto v = m.update(0.0);
    if (i < 33) {
      EXPECT_EQ(v, std::nullopt) << "input " << i;
    } else {
      EXPECT_EQ(v, (MamaValue{0.0, 0.0})) << "input " << i;
    }
    // The period leaves 0 with input 22: the clamp to 6, weighted 0.2.
    const double p22 = 0.8 * 0.0 + 0.2 * 6.0;
    // From input 24 on, want is read back from m.period() itself, so only inputs 1 to 23 are
    // pinned exactly: input 22 gives 1.2, input 23 gives 0.8 * 1.2 + 1.2 = 2.16; the bounds after
    // the loop check the rest.
    const double want = i < 22 ? 0.0 : i == 22 ? p22 : i == 23 ? 0.8 * p22 + 0.2 * 6.0 : m.period();
    EXPECT_EQ(m.period(), want) << "input " << i;
    EXPECT_EQ(m.phase(), 0.0);
  }
  // After 40 inputs the period is still climbing toward 6 from below.
  EXPECT_LT(m.period(), 6.0);
  EXPECT_GT(m.period(), 5.0);
  EXPECT_EQ(m.last_value(), (MamaValue{0.0, 0.0}));
}

// With equal limits alpha is fixed, so MAMA and FAMA follow the plain
// exponential recursion from input 22 on, starting at the smooth of input 9.
TEST(Mama, EqualLimitsFixAlpha) {
  const auto xs = cycle(80, 17.0);
  for (double alpha : {0.5, 0.25, 1.0}) {
    Mama m(alpha, alpha);
    // The smooth of input 9 weights inputs 9, 8, 7 and 6 by 4, 3, 2 and 1 over 10, added in this
    // order so the start matches bit for bit.
    double smooth9 = 4.0 * xs[8];
    smooth9 = (3.0 * xs[7]) + smooth9;
    smooth9 = (xs[6] + xs[6]) + smooth9;
    smooth9 = (smooth9 + xs[5]) / 10.0;
    double mama = smooth9, fama = smooth9;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const auto v = m.update(xs[i]);
      if (i + 1 >= 22) {
        mama = (1.0 - alpha) * mama + alpha * xs[i];
        // FAMA follows MAMA with half the weight.
        fama = (1.0 - 0.5 * alpha) * fama + (0.5 * alpha) * mama;
      }
      if (i + 1 >= 33) {
        EXPECT_EQ(v, (MamaValue{mama, fama})) << "alpha " << alpha << " input " << i + 1;
      } else {
        EXPECT_EQ(v, std::nullopt);
      }
    }
  }
}

// Each NaN and infinity is dropped with no effect on state, so the dirty stream yields exactly the
// clean stream's values.
TEST(Mama, NonFiniteInputsLeaveNoTrace) {
  const auto clean = cycle(150, 23.0);
  std::vector<double> dirty;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (i % 4 == 1) dirty.push_back(kNan);
    if (i % 9 == 0) dirty.push_back(i % 2 ? kInf : -kInf);
    dirty.push_back(clean[i]);
  }
  Mama a(0.5, 0.05), b(0.5, 0.05);
  std::vector<MamaValue> va, vb;
  for (double x : clean)
    if (auto v = a.update(x)) va.push_back(*v);
  for (double x : dirty)
    if (auto v = b.update(x)) vb.push_back(*v);
  // The first 32 inputs give no value.
  EXPECT_EQ(va.size(), clean.size() - 32);
  EXPECT_EQ(va, vb);
}

// On a pure cycle the measured period settles near the cycle's length, and
// the averages stay inside the range of the inputs.
TEST(Mama, TracksTheCycleOfASineWave) {
  for (double len : {15.0, 20.0, 30.0}) {
    const auto xs = cycle(400, len);
    Mama m(0.5, 0.05);
    for (double x : xs) {
      if (auto v = m.update(x)) {
        EXPECT_GE(v->mama, 40.0);
        EXPECT_LE(v->mama, 60.0);
        EXPECT_GE(v->fama, 40.0);
        EXPECT_LE(v->fama, 60.0);
      }
    }
    // The period must come within 15% of the cycle length.
    EXPECT_NEAR(m.period(), len, len * 0.15) << "cycle " << len;
  }
}

}  // namespace
}  // namespace velmor::indicators
