/*
 * Tests HtPhasor, whose two outputs are named "inphase" and "quadrature". It checks all-zero
 * candles, then a bit-exact match against a reference that rebuilds the recurrence from closes
 * alone, then the 22-close warm-up. The reference keeps one history vector per stage, and each
 * stage feeds the next.
 */
#include "indicators/close/ht_phasor.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace ht_phasor_test {

using namespace testing;

const Built kPhasor{"HtPhasor", {}};

TEST(HtPhasor, ZeroSeriesFromTheTwentySecondClose) {
  auto a = make(kPhasor);
  ASSERT_TRUE(a);
  // Only the first 21 bars lack a value; from the 22nd, both outputs are exactly 0.
  const auto steps = run(**a, Candles(30, core::Candle{0, 0.0, 0.0, 0.0, 0.0, 1.0}));
  for (std::size_t i = 0; i < 21; ++i) EXPECT_FALSE(steps[i].value) << i;
  for (std::size_t i = 21; i < 30; ++i) EXPECT_EQ(steps[i].outputs, (Outputs{{"inphase", 0.0}, {"quadrature", 0.0}}));
}

// The phasor's formulas written out, for a check of the first values.
struct Reference {
  std::vector<double> prices, smooth, detrender, q1, i1;
  double i2 = 0, q2 = 0, re = 0, im = 0, period = 0;

  // This reads the entry k bars back from the newest.
  static double at(const std::vector<double>& h, std::size_t k) { return h[h.size() - 1 - k]; }
  static double hilbert(const std::vector<double>& h, double adj) {
    // This taps lags 0, 2, 4 and 6, so it needs seven entries, which the size checks in step
    // guarantee.
    return (((0.0962 * at(h, 0) + 0.5769 * at(h, 2)) - 0.5769 * at(h, 4)) - 0.0962 * at(h, 6)) * adj;
  }
  std::optional<std::pair<double, double>> step(double c) {
    prices.push_back(c);
    // The gates need 4 prices, 7 smooths, 7 detrenders and 7 q1 values. The first smooth comes on
    // close 4, the first detrender on close 10, the first q1 on close 16, and the first pair on
    // close 22.
    if (prices.size() < 4) return std::nullopt;
    const double p0 = at(prices, 0), p1 = at(prices, 1), p2 = at(prices, 2), p3 = at(prices, 3);
    smooth.push_back((((p2 + p2) + (3 * p1 + 4 * p0)) + p3) / 10);
    if (smooth.size() < 7) return std::nullopt;
    // This uses the period from the previous bar, held to 6..50.
    const double adj = 0.075 * std::min(std::max(period, 6.0), 50.0) + 0.54;
    detrender.push_back(hilbert(smooth, adj));
    if (detrender.size() < 7) return std::nullopt;
    const double Q1 = hilbert(detrender, adj), I1 = at(detrender, 3);
    q1.push_back(Q1);
    i1.push_back(I1);
    if (q1.size() < 7) return std::nullopt;
    const double jI = hilbert(i1, adj), jQ = hilbert(q1, adj);
    // The previous i2 and q2 are kept because re and im need both bars.
    const double i2p = i2, q2p = q2;
    i2 = 0.8 * i2p + 0.2 * (I1 - jQ);
    q2 = 0.8 * q2p + 0.2 * (Q1 + jI);
    re = 0.8 * re + 0.2 * (i2 * i2p + q2 * q2p);
    im = 0.8 * im + 0.2 * (i2 * q2p - q2 * i2p);
    double raw = period;
    // The period is measured again only when both re and im exceed double epsilon; otherwise the
    // old period carries on.
    if (std::fabs(re) > 2.220446049250313e-16 && std::fabs(im) > 2.220446049250313e-16)
      raw = 6.283185307179586 / std::atan2(im, re);
    const double prev = period;
    // The relative limits of 1.5 and 0.67 times the last period apply first, then the absolute
    // 6..50, so the absolute bounds win.
    raw = std::min(raw, 1.5 * prev);
    raw = std::max(raw, 0.67 * prev);
    raw = std::max(6.0, raw);
    raw = std::min(50.0, raw);
    period = 0.8 * prev + 0.2 * raw;
    return std::pair{I1, Q1};
  }
};

TEST(HtPhasor, MatchesTheRecurrenceBitForBit) {
  auto a = make(kPhasor);
  ASSERT_TRUE(a);
  const Candles candles = rough_candles(150);
  const auto steps = run(**a, candles);
  Reference ref;
  for (std::size_t i = 0; i < candles.size(); ++i) {
    const auto want = ref.step(candles[i].close);
    // Whether a value is present must agree with the reference on every bar.
    ASSERT_EQ(steps[i].value.has_value(), want.has_value()) << i;
    if (want) {
      EXPECT_EQ(steps[i].outputs, (Outputs{{"inphase", want->first}, {"quadrature", want->second}})) << i;
    }
  }
}

TEST(HtPhasor, WarmUp) {
  expect_warm_up({kPhasor, 22});
}

}  // namespace
}  // namespace velmor::indicators
