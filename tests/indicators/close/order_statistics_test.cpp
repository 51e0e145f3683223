/*
 * Checks the rolling order-statistic and entropy types: median absolute deviation, IQR, quantile,
 * min-max scaler, percentile rank, sample and Shannon entropy, and the Hurst exponent. Each is
 * built by name through the close fixture, and each test passes tables of cases to expect_refused,
 * expect_values or make. Sample entropy is also compared with a brute-force all-pairs count over
 * many seeded random windows, so a faster counting scheme inside the type must match that count
 * exactly, bar by bar.
 */
#include "indicators/close/order_statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace order_statistics_test {

using namespace testing;
using core::IndicatorError;

// Each builder pairs a type name with its parameters, so a case row reads like a constructor call.
Built mad(std::uint64_t n) { return {"MedianAbsoluteDeviation", {U(n)}}; }
Built iqr(std::uint64_t n) { return {"RollingIqr", {U(n)}}; }
Built quantile(std::uint64_t n, double q) { return {"RollingQuantile", {U(n), F(q)}}; }
Built scaler(std::uint64_t n) { return {"RollingMinMaxScaler", {U(n)}}; }
Built rank(std::uint64_t n) { return {"RollingPercentileRank", {U(n)}}; }
Built sampen(std::uint64_t n, std::uint64_t m, double r) {
  return {"SampleEntropy", {U(n), U(m), F(r)}};
}
Built shannon(std::uint64_t n, std::uint64_t bins) { return {"ShannonEntropy", {U(n), U(bins)}}; }
Built hurst(std::uint64_t n, std::uint64_t chunks) { return {"HurstExponent", {U(n), U(chunks)}}; }

TEST(OrderStatistics, ConstructorChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const IndicatorError q_text = IndicatorError::invalid_parameter("rolling quantile must be a finite value in [0.0, 1.0]");
  const IndicatorError m_text = IndicatorError::invalid_period("sample entropy needs period >= m + 2");
  const IndicatorError r_text = IndicatorError::invalid_parameter("sample entropy r_factor must be finite and positive");
  const IndicatorError bins_text = IndicatorError::invalid_period("Shannon entropy needs bins >= 2");
  const IndicatorError chunks_text = IndicatorError::invalid_period("Hurst chunks must be >= 2");
  const IndicatorError hurst_text = IndicatorError::invalid_period("Hurst period must be >= 2 * chunks");
  // The order of checks shows in the rows. quantile(0, 2.0) is refused as zero, so the period
  // comes before the quantile. sampen(5, 4, -1.0) gives the m text, so the m + 2 rule comes before
  // r. hurst(0, 0) gives the chunks text, so chunks come before the period. tail-free cases like
  // scaler(1) show that a period of 1 is refused by its own minimum.
  const std::vector<Refusal> cases = {
      {mad(0), zero},
      {mad(kMax + 1), max},
      {iqr(0), zero},
      {iqr(kHuge), max},
      {quantile(0, 2.0), zero},
      {quantile(kMax + 1, 2.0), max},
      {quantile(5, 1.0000000000000002), q_text},
      {quantile(5, -0.1), q_text},
      {quantile(5, kNan), q_text},
      {quantile(5, kInf), q_text},
      {scaler(0), zero},
      {scaler(kMax + 1), max},
      {scaler(1), IndicatorError::invalid_period("min-max scaler needs period >= 2")},
      {rank(0), zero},
      {rank(kMax + 1), max},
      {sampen(0, 1, -1.0), zero},
      {sampen(5, 0, -1.0), zero},
      {sampen(5, 4, -1.0), m_text},
      {sampen(5, kHuge, 0.2), m_text},  // m + 2 would wrap
      {sampen(kHuge, kHuge - 1, 0.2), m_text},
      {sampen(5, 3, 0.0), r_text},
      {sampen(5, 3, -0.0), r_text},
      {sampen(5, 3, kNan), r_text},
      {sampen(5, 3, kInf), r_text},
      {shannon(0, 1), zero},
      {shannon(5, 0), zero},
      {shannon(5, 1), bins_text},
      {shannon(5, kMax + 1), max},
      {hurst(0, 0), chunks_text},
      {hurst(100, 1), chunks_text},
      {hurst(kHuge, kMax + 1), max},
      {hurst(7, 4), hurst_text},
  };
  for (const auto& r : cases) expect_refused(r);
  // The limits themselves pass; the entropies' periods have no bound and
  // cost nothing until closes arrive.
  for (const Built& b : {mad(kMax), quantile(kMax, -0.0), quantile(3, 1.0), scaler(kMax), shannon(kHuge, kMax),
                         hurst(kHuge, kMax), hurst(4, 2)})
    EXPECT_TRUE(make(b)) << b.name;
  // A dimension of kHuge - 2 has no double of its own: read as a parameter
  // it would arrive as kHuge.
  EXPECT_TRUE(construct(sampen(kHuge, kHuge - 2, 1e-300)));
}

TEST(OrderStatistics, FlatWindowsAndPeriodOne) {
  const std::vector<double> flat = {7, 7, 7, 7, 7};
  // On a constant window the scaler sits at the midpoint 0.5, the rank at 50, Hurst at 0.5, and
  // both entropies at 0. With period 1, the quantile returns the close itself.
  const std::vector<Example> cases = {
      {mad(4), flat, {{}, {}, {}, 0.0, 0.0}},
      {iqr(4), flat, {{}, {}, {}, 0.0, 0.0}},
      {quantile(4, 0.0), flat, {{}, {}, {}, 7.0, 7.0}},
      {quantile(4, 0.6), flat, {{}, {}, {}, 7.0, 7.0}},
      {scaler(4), flat, {{}, {}, {}, 0.5, 0.5}},
      {rank(4), flat, {{}, {}, {}, 50.0, 50.0}},
      {sampen(4, 2, 0.2), flat, {{}, {}, {}, 0.0, 0.0}},
      {shannon(4, 3), flat, {{}, {}, {}, 0.0, 0.0}},
      {hurst(4, 2), flat, {{}, {}, {}, 0.5, 0.5}},
      {mad(1), {3, -2}, {0.0, 0.0}},
      {iqr(1), {3, -2}, {0.0, 0.0}},
      {quantile(1, 0.9), {3, -2}, {3.0, -2.0}},
      {rank(1), {3, -2}, {50.0, 50.0}},
      {shannon(1, 2), {3, -2}, {0.0, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(OrderStatistics, OrderExamples) {
  // Quantiles interpolate linearly in the sorted window at position q * (n - 1). For 1, 2, 3, 4
  // with q = 0.5 the position is 1.5, giving 2.5. mad(5) takes the median 3, and the deviations
  // 97, 2, 1, 1, 0 have median 1. A rank counts values below the close and half of each equal
  // value, itself included: 1, 3, 2, 3 gives (2 + 2 * 0.5) / 4 * 100 = 75.
  const std::vector<Example> cases = {
      {quantile(4, 0.5), {4, 1, 3, 2}, {{}, {}, {}, 2.5}},
      {quantile(5, 0.25), {16, 2, 8, 1, 4}, {{}, {}, {}, {}, 2.0}},
      {iqr(4), {4, 1, 3, 2}, {{}, {}, {}, 3.25 - 1.75}},
      {mad(5), {100, 1, 4, 2, 3}, {{}, {}, {}, {}, 1.0}},
      // Both zeros are entries, -0.0 first: the maximum is +0.0 whatever
      // the arrival order, and the minimum reads (+0 - -0) * 0 + -0 = +0 ...
      {quantile(2, 1.0), {0.0, -0.0}, {{}, 0.0}},
      {quantile(2, 0.0), {0.0, -0.0}, {{}, 0.0}},
      {quantile(2, 1.0), {-0.0, -0.0}, {{}, -0.0}},
      // ... while the rank counts them as equal.
      {rank(2), {-0.0, 0.0}, {{}, 50.0}},
      // Eviction of a duplicate takes one copy.
      {quantile(3, 1.0), {5, 5, 1, 1, 1}, {{}, {}, 5.0, 5.0, 1.0}},
      {scaler(3), {2, 4, 6, 1, 3}, {{}, {}, 1.0, 0.0, (3.0 - 1.0) / (6.0 - 1.0)}},
      {rank(4), {3, 1, 2, 9}, {{}, {}, {}, (0.5 + 3.0) / 4.0 * 100.0}},
      {rank(4), {1, 3, 2, 3}, {{}, {}, {}, ((2.0 * 0.5) + 2.0) / 4.0 * 100.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(OrderStatistics, EntropyExamples) {
  // Every bin gets one value: log2(bins).
  double h4 = 0.0;
  // Each of the four terms is -0.25 * log2(0.25) = 0.5, so h4 sums to 2 bits.
  for (int i = 0; i < 4; ++i) h4 = h4 - std::log2(0.25) * 0.25;
  // Bins 0, 0, 0 and 1 (the high lands in the last bin).
  const double h2 = (0.0 - std::log2(0.75) * 0.75) - std::log2(0.25) * 0.25;
  // For sampen(6, 1, 0.2), the three zeros give b = 3 matching pairs and none of them extends, so
  // the result takes the log(b) branch of the reference, log 3.
  const std::vector<Example> cases = {
      {shannon(4, 4), {0, 1, 2, 3}, {{}, {}, {}, h4}},
      {shannon(4, 2), {0, 0, 1, 3}, {{}, {}, {}, h2}},
      // A width that underflows to 0, and one that overflows: the bins stay
      // in range (no histogram of MAX_PERIOD counts either).
      {shannon(2, kMax), {0.0, 4.9e-324}, {{}, 1.0}},
      {shannon(2, 4), {-1e308, 1e308}, {{}, 0.0}},
      // Matches at length 1 (positions 0, 2, 4 hold 0) that never extend.
      {sampen(6, 1, 0.2), {0, 10, 0, 5, 0, 7}, {{}, {}, {}, {}, {}, std::log(3.0)}},
      // One match, and it extends.
      {sampen(4, 1, 0.2), {0, 10, 0, 10}, {{}, {}, {}, -std::log(1.0 / 1.0)}},
      // No match at all.
      {sampen(4, 1, 0.1), {0, 10, 20, 30}, {{}, {}, {}, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);

  // 1, 2, 3, 4 in one chunk of 4 and two chunks of 2.
  const double y1 = std::log((0.0 + 2.0 / std::sqrt(((((0.0 + 2.25) + 0.25) + 0.25) + 2.25) / 4.0)) / 1.0);
  const double y2 = std::log(((0.0 + 0.5 / std::sqrt(0.25)) + 0.5 / std::sqrt(0.25)) / 2.0);
  const double x1 = std::log(4.0);
  const double x2 = std::log(2.0);
  const double sx = (0.0 + x1) + x2;
  const double sy = (0.0 + y1) + y2;
  const double sxy = (0.0 + y1 * x1) + y2 * x2;
  const double sxx = (0.0 + x1 * x1) + x2 * x2;
  // This is the least-squares slope for two points, (n * sxy - sx * sy) / (n * sxx - sx * sx) with
  // n = 2.
  const double slope = (sxy * 2.0 - sy * sx) / (sxx * 2.0 - sx * sx);
  ASSERT_GT(slope, 0.0);
  ASSERT_LT(slope, 1.0);
  expect_values({hurst(4, 2), {1, 2, 3, 4}, {{}, {}, {}, slope}});
}

// Every pair of templates compared, as written: the value the type must
// give for a window.
double sample_entropy_by_all_pairs(const std::vector<double>& v, std::size_t m, double r) {
  const double n = static_cast<double>(v.size());
  double sum = 0.0;
  for (double e : v) sum = sum + e;
  const double mean = sum / n;
  double sq = 0.0;
  for (double e : v) sq = sq + (e - mean) * (e - mean);
  double var = sq / n;
  // The negated comparison also maps a NaN or negative variance to 0, so a flat window returns 0
  // below.
  if (!(var > 0.0)) var = 0.0;
  if (var == 0.0) return 0.0;
  // The match tolerance is r times the population standard deviation of the window.
  const double c = std::sqrt(var) * r;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  // Only templates with one element after them take part, so each counted match can be tested for
  // extension. Pairs have j > i, so no template is matched with itself.
  for (std::size_t i = 0; i + m < v.size(); ++i) {
    for (std::size_t j = i + 1; j + m < v.size(); ++j) {
      bool match = true;
      for (std::size_t k = 0; k < m && match; ++k) match = std::fabs(v[i + k] - v[j + k]) <= c;
      if (!match) continue;
      ++b;
      if (std::fabs(v[i + m] - v[j + m]) <= c) ++a;
    }
  }
  if (b == 0) return 0.0;
  if (a > 0) return -std::log(static_cast<double>(a) / static_cast<double>(b));
  // When there are matches but none extends, the result is log(b) rather than -log(0).
  return std::log(static_cast<double>(b));
}

TEST(OrderStatistics, SampleEntropyCountsEveryPair) {
  // A fixed seed and a 64-bit step that wraps modulo 2^64 give the same cases on every run; next
  // returns the upper 31 bits.
  std::uint64_t s = 0x9E3779B97F4A7C15ULL;
  const auto next = [&s] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return s >> 33;
  };
  const std::vector<double> pool = {0.0, -0.0, 1.0, 1.5, 2.0, 2.25, -1.0, 3.0, 1e-3, 0.999};
  for (int trial = 0; trial < 60; ++trial) {
    const std::uint64_t n = 3 + next() % 28;
    // m stays in [1, n - 2], so every draw meets the constructor's period >= m + 2 rule; n is in
    // [3, 30] and r in [0.05, 1.0].
    const std::uint64_t m = 1 + next() % (n - 2);
    const double r = 0.05 * static_cast<double>(1 + next() % 20);
    std::vector<double> xs;
    // Odd trials draw from a small pool with repeats and both zeros to force ties and exact
    // matches. Even trials draw hundredths in [0, 9.99].
    for (int i = 0; i < 80; ++i) xs.push_back(trial % 2 ? pool[next() % pool.size()] : static_cast<double>(next() % 1000) * 0.01);
    auto a = make(sampen(n, m, r));
    ASSERT_TRUE(a);
    const Values got = feed(**a, xs);
    // From bar n - 1 the window is full, and each value is compared with the reference over the n
    // closes ending there.
    for (std::size_t i = n - 1; i < xs.size(); ++i) {
      const std::vector<double> w(xs.begin() + static_cast<std::ptrdiff_t>(i + 1 - n), xs.begin() + static_cast<std::ptrdiff_t>(i + 1));
      ASSERT_TRUE(same(got[i], sample_entropy_by_all_pairs(w, m, r))) << "trial " << trial << " bar " << i;
    }
  }
}

}  // namespace
}  // namespace velmor::indicators
