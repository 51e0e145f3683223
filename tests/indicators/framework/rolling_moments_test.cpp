#include "indicators/framework/rolling_moments.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/close/bollinger.hpp"

namespace velmor::indicators {
namespace rolling_moments_test {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The two-moment form is the Bollinger core's window, bit for bit, through
// many re-centrings on a large drifting series.
TEST(RollingMoments, TwoMomentFormMatchesTheBollingerWindow) {
  for (std::uint64_t n : {1U, 2U, 7U, 20U}) {
    TwoMoments m(n);
    ShiftedWindow w(n);
    const auto xs = testing::wavy(400, 1e6);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const double x = xs[i] + static_cast<double>(i) * 37.5;
      EXPECT_EQ(m.push(x), i + 1 >= n);
      w.push(x);
      ASSERT_EQ(bits(m.shift()), bits(w.shift())) << n << " at " << i;
      ASSERT_EQ(bits(m.s1()), bits(w.s1())) << n << " at " << i;
      ASSERT_EQ(bits(m.s2()), bits(w.s2())) << n << " at " << i;
      if (m.full()) {
        ASSERT_EQ(bits(m.mean()), bits(w.mean()));
        ASSERT_EQ(bits(m.variance()), bits(w.variance()));
      }
    }
  }
}

// The shift is the first value until the window fills; then the exact mean,
// with the sums rebuilt about it; every n-th value after that again.
TEST(RollingMoments, ReCentresWhenFullAndEveryNValuesAfter) {
  FourMoments m(4);
  for (double x : {1.0, 2.0, 3.0}) EXPECT_FALSE(m.push(x));
  EXPECT_EQ(m.shift(), 1.0);
  EXPECT_EQ(m.s1(), 3.0);   // 0 + 1 + 2
  EXPECT_EQ(m.s4(), 17.0);  // 0 + 1 + 16
  EXPECT_TRUE(m.push(10.0));
  // K = 16 / 4; d = -3, -2, -1, 6.
  EXPECT_EQ(m.shift(), 4.0);
  EXPECT_EQ(m.s1(), 0.0);
  EXPECT_EQ(m.s2(), 50.0);
  EXPECT_EQ(m.s3(), 180.0);
  EXPECT_EQ(m.s4(), 1394.0);
  // Three values slide in about K = 4 (1, 2, 3 leave), the fourth
  // re-centres on the window 10, 5, 6, 8.
  for (double x : {5.0, 6.0, 8.0}) m.push(x);
  EXPECT_EQ(m.shift(), 4.0);
  EXPECT_EQ(m.s1(), 6.0 + 1.0 + 2.0 + 4.0);
  EXPECT_EQ(m.s3(), 216.0 + 1.0 + 8.0 + 64.0);
  m.push(7.0);
  EXPECT_EQ(m.shift(), 26.0 / 4.0);
  EXPECT_EQ(m.s1(), 0.0);
  EXPECT_EQ(m.s2(), 5.0);  // d = -1.5, -0.5, 1.5, 0.5
}

TEST(RollingMoments, PeriodOneKeepsEverySumAtZero) {
  FourMoments m(1);
  for (double x : {3.0, -7.5, 1e300, -0.0}) {
    EXPECT_TRUE(m.push(x));
    EXPECT_EQ(bits(m.shift()), bits((0.0 + x) / 1.0));  // the sum starts from +0
    EXPECT_EQ(m.s1(), 0.0);
    EXPECT_EQ(m.s2(), 0.0);
    EXPECT_EQ(m.s3(), 0.0);
    EXPECT_EQ(m.s4(), 0.0);
    EXPECT_EQ(m.variance(), 0.0);
  }
}

// Appending without the check defers the first re-centring: the next push
// re-centres, since more than n values have come.
TEST(RollingMoments, AppendOnlyDefersTheFirstReCentring) {
  TwoMoments m(3);
  for (double x : {2.0, 4.0, 9.0}) m.append_only(x);
  EXPECT_TRUE(m.full());
  EXPECT_EQ(m.shift(), 2.0);
  EXPECT_EQ(m.s1(), 9.0);
  m.push(1.0);
  EXPECT_EQ(m.shift(), 14.0 / 3.0);
  m.push(5.0);
  EXPECT_EQ(m.shift(), 14.0 / 3.0);
}

// Sample deviation: fma(n, -m*m, s2) / (n - 1); a residue at or below 0
// gives 0.
TEST(RollingMoments, SampleDeviation) {
  TwoMoments m(2);
  m.push(1.0);
  m.push(4.0);  // K = 2.5, d = -1.5, 1.5
  EXPECT_EQ(moment_sample_deviation(m), std::sqrt(4.5));
  TwoMoments flat(3);
  for (int i = 0; i < 3; ++i) flat.push(3.0);
  EXPECT_EQ(moment_sample_deviation(flat), 0.0);
  EXPECT_EQ(flat.variance(), 0.0);
}

TEST(RollingMoments, ChecksAndLazyStorage) {
  EXPECT_EQ(TwoMoments::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(TwoMoments::create(testing::kMax + 1).error(), core::IndicatorError::max_period());
  auto m = TwoMoments::create(testing::kMax);
  ASSERT_TRUE(m);
  for (int i = 0; i < 10; ++i) m->push(1.0);
  EXPECT_LT(m->window().allocated(), 64U);
  FourMoments huge(testing::kHuge);
  huge.push(2.0);
  EXPECT_EQ(huge.size(), 1U);
}

}  // namespace
}  // namespace velmor::indicators
