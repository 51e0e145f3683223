#include "indicators/close/moment_statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace moment_statistics_test {

using testing::Built;
using testing::Example;
using testing::kHuge;
using testing::kMax;
using testing::kNan;
using testing::Refusal;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built std_dev(std::uint64_t n) { return {"StdDev", {U(n)}}; }
Built variance(std::uint64_t n) { return {"Variance", {U(n)}}; }
Built z_score(std::uint64_t n) { return {"ZScore", {U(n)}}; }
Built cov(std::uint64_t n) { return {"CoefficientOfVariation", {U(n)}}; }
Built skewness(std::uint64_t n) { return {"Skewness", {U(n)}}; }
Built kurtosis(std::uint64_t n) { return {"Kurtosis", {U(n)}}; }
Built jarque_bera(std::uint64_t n) { return {"JarqueBera", {U(n)}}; }
Built autocorrelation(std::uint64_t n, std::uint64_t lag) {
  return {"Autocorrelation", {U(n), U(lag)}};
}

std::vector<Built> all_at(std::uint64_t n) {
  return {std_dev(n),  variance(n), z_score(n),     cov(n),
          skewness(n), kurtosis(n), jarque_bera(n), autocorrelation(n, n / 2)};
}

TEST(MomentStatistics, ConstructorChecksInOrder) {
  const Error max = Error::max_period();
  const Error skew = Error::invalid_period("skewness needs period >= 3");
  const Error kurt = Error::invalid_period("kurtosis needs period >= 4");
  const Error jb = Error::invalid_period("Jarque-Bera needs period >= 4");
  const std::vector<Refusal> cases = {
      {std_dev(0), Error::period_zero()},
      {std_dev(kMax + 1), max},
      {variance(0), Error::period_zero()},
      {z_score(kHuge), max},
      {cov(0), Error::period_zero()},
      {cov(kMax + 1), max},
      {skewness(0), skew},
      {skewness(2), skew},
      {skewness(kMax + 1), max},
      {kurtosis(0), kurt},
      {kurtosis(3), kurt},
      {kurtosis(kMax + 1), max},
      {jarque_bera(0), Error::period_zero()},
      {jarque_bera(3), jb},
      // The upper bound comes before the minimum.
      {jarque_bera(kMax + 1), max},
      {autocorrelation(5, 0), Error::invalid_period("autocorrelation lag must be >= 1")},
      {autocorrelation(0, 0), Error::invalid_period("autocorrelation lag must be >= 1")},
      {autocorrelation(5, 5), Error::invalid_period("autocorrelation needs period > lag")},
      {autocorrelation(3, 7), Error::invalid_period("autocorrelation needs period > lag")},
  };
  for (const auto& r : cases) testing::expect_refused(r);
  for (const auto& b : {std_dev(1), cov(kMax), skewness(3), kurtosis(4), jarque_bera(4), jarque_bera(kMax),
                        autocorrelation(2, 1)}) {
    EXPECT_TRUE(testing::make(b)) << b.name;
  }
  EXPECT_EQ(testing::construct(skewness(2)).error().display(), "invalid period: skewness needs period >= 3");
}

TEST(MomentStatistics, WarmUpIsThePeriod) {
  for (std::uint64_t n : {4U, 9U, 30U}) {
    for (const auto& b : all_at(n)) {
      testing::expect_warm_up({b, n});
    }
  }
}

TEST(MomentStatistics, WorkedExamples) {
  // Window 1, 2, 3, 4 re-centres on 2.5 (s1 = 0, s2 = 5); then 5 slides in
  // about that shift: s1 = 4, s2 = 9, mean 3.5, variance 9/4 - 1.
  const std::vector<double> ramp = {1.0, 2.0, 3.0, 4.0, 5.0};
  const double sd = std::sqrt(1.25);
  // Window 1, 2, 6 about K = 3: d = -2, -1, 3, so m1 = 0, m2 = 14/3, m3 = 6.
  const double skew_126 = 6.0 / (std::sqrt(14.0 / 3.0) * (14.0 / 3.0));
  // Window 1, 2, 3, 10 about K = 4: m2 = 12.5, m4 = 348.5, m1 = 0.
  const double kurt = 348.5 / (12.5 * 12.5) + (-3.0);
  const std::vector<Example> cases = {
      {std_dev(4), ramp, {no, no, no, sd, sd}},
      {variance(4), ramp, {no, no, no, 1.25, 1.25}},
      {z_score(4), ramp, {no, no, no, 1.5 / sd, 1.5 / sd}},
      {cov(4), ramp, {no, no, no, sd / 2.5, sd / 3.5}},
      // A negative mean gives a negative coefficient.
      {cov(2), {-1.0, -3.0}, {no, 1.0 / -2.0}},
      {skewness(3), {1.0, 2.0, 6.0}, {no, no, skew_126}},
      {skewness(3), {6.0, 2.0, 1.0}, {no, no, skew_126}},
      {kurtosis(4), {1.0, 2.0, 3.0, 10.0}, {no, no, no, kurt}},
      // Period 1: no spread; the coefficient is 0 over the close, keeping
      // its sign, and 0 for a zero close.
      {std_dev(1), {5.0, -2.0}, {0.0, 0.0}},
      {variance(1), {5.0, -2.0}, {0.0, 0.0}},
      {z_score(1), {5.0, -2.0}, {0.0, 0.0}},
      {cov(1), {5.0, -2.0, 0.0}, {0.0, -0.0, 0.0}},
      // Six closes of 0.1: the mean lands just off 0.1, so the variance is
      // tiny but not 0; skewness -1, excess kurtosis -2.
      {jarque_bera(6), std::vector<double>(6, 0.1), {no, no, no, no, no, 2.0}},
      // Lag = period - 1: the newest deviation times the oldest, over the
      // sum of squares. Mean 2; d = -1, -1, 2.
      {autocorrelation(3, 2), {1.0, 1.0, 4.0}, {no, no, -2.0 / 6.0}},
      // Lag 1 over 1, 2, 3, 4: d = -1.5, -0.5, 0.5, 1.5.
      {autocorrelation(4, 1), {1.0, 2.0, 3.0, 4.0}, {no, no, no, (0.75 + -0.25 + 0.75) / 5.0}},
  };
  for (const auto& c : cases) testing::expect_values(c);
}

// Equal whole-number closes: every statistic is exactly 0.
TEST(MomentStatistics, FlatWindowsGiveZero) {
  const std::vector<double> flat(12, 7.0);
  for (std::uint64_t n : {4U, 5U}) {
    for (const auto& b : all_at(n)) {
      Values want(n - 1, std::nullopt);
      want.resize(flat.size(), 0.0);
      testing::expect_values({b, flat, want});
    }
  }
}

// A NaN close between two finite ones delays the first value by one bar.
TEST(MomentStatistics, NanDelaysTheFirstValue) {
  testing::expect_values({variance(2), {1.0, kNan, 3.0, 5.0}, {no, no, 1.0, 1.0}});
}

// Two-pass reference on a long drifting series: the running sums, with their
// re-centring, stay within rounding of a fresh computation.
TEST(MomentStatistics, TrackAFreshComputation) {
  const std::size_t n = 12;
  auto xs = testing::wavy(600, 5e4);
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] += static_cast<double>(i) * 3.0;
  StdDev s = *StdDev::create(n);
  ZScore z = *ZScore::create(n);
  Skewness sk = *Skewness::create(n);
  Kurtosis ku = *Kurtosis::create(n);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto vs = s.update(xs[i]);
    const auto vz = z.update(xs[i]);
    const auto vsk = sk.update(xs[i]);
    const auto vku = ku.update(xs[i]);
    if (i + 1 < n) continue;
    double mean = 0.0;
    for (std::size_t k = i + 1 - n; k <= i; ++k) mean += xs[k];
    mean /= static_cast<double>(n);
    double m2 = 0.0, m3 = 0.0, m4 = 0.0;
    for (std::size_t k = i + 1 - n; k <= i; ++k) {
      const double d = xs[k] - mean;
      m2 += d * d / static_cast<double>(n);
      m3 += d * d * d / static_cast<double>(n);
      m4 += d * d * d * d / static_cast<double>(n);
    }
    ASSERT_TRUE(vs && vz && vsk && vku);
    EXPECT_NEAR(*vs, std::sqrt(m2), 1e-6) << i;
    EXPECT_NEAR(*vz, (xs[i] - mean) / std::sqrt(m2), 1e-6) << i;
    EXPECT_NEAR(*vsk, m3 / (m2 * std::sqrt(m2)), 1e-6) << i;
    EXPECT_NEAR(*vku, m4 / (m2 * m2) - 3.0, 1e-6) << i;
  }
}

// The autocorrelation's period has no bound: it builds and holds only what
// has arrived.
TEST(MomentStatistics, AutocorrelationStorageGrowsWithTheCloses) {
  auto a = Autocorrelation::create(kHuge, 3);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->warm_up(), kHuge);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(a->update(1.0 + i));
  EXPECT_LT(a->window().allocated(), 64U);
}

}  // namespace
}  // namespace velmor::indicators
