/*
 * Tests the log-return and band volatility estimators, built by name through the close fixture.
 * Small helpers turn parameters into Built entries. Constructor refusals are checked with their
 * exact error text, then warm-ups, the skipping of non-positive closes, and closed-form worked
 * examples. The expected values repeat the indicators' own order of floating-point steps, so the
 * comparison can be bit for bit. Volatility of volatility is rebuilt from two TwoMoments windows
 * stepped by hand. One test checks that unbounded windows allocate only as closes arrive.
 */
#include "indicators/close/volatility_estimators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace volatility_estimators_test {

using testing::Built;
using testing::Example;
using testing::F;
using testing::kHuge;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::Refusal;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;
// Pi over 2, the bipower scale used in the worked examples.
constexpr double kHalfPi = 1.5707963267948966;

Built hv(std::uint64_t p, std::uint64_t y) { return {"HistoricalVolatility", {U(p), U(y)}}; }
Built rv(std::uint64_t p) { return {"RealizedVolatility", {U(p)}}; }
Built ewma(double l) { return {"EwmaVolatility", {F(l)}}; }
Built garch(double o, double a, double b) { return {"Garch11", {F(o), F(a), F(b)}}; }
Built bpv(std::uint64_t p) { return {"BipowerVariation", {U(p)}}; }
Built jump(std::uint64_t p, double k) { return {"JumpIndicator", {U(p), F(k)}}; }
Built vov(std::uint64_t a, std::uint64_t b) {
  return {"VolatilityOfVolatility", {U(a), U(b)}};
}
Built rvi(std::uint64_t p) { return {"RviVolatility", {U(p)}}; }
Built bbw(std::uint64_t p, double k) { return {"BollingerBandwidth", {U(p), F(k)}}; }
Built pctb(std::uint64_t p, double k) { return {"PercentB", {U(p), F(k)}}; }
Built wave(std::uint64_t a, std::uint64_t b) { return {"WavePm", {U(a), U(b)}}; }

// Where several parameters are bad, the first failing check decides the error. bbw(0, -1.0)
// reports period_zero, not the multiplier. garch(kNan, -1, 2) reports finiteness before omega,
// signs or sum. hv(1, 0) reports zero before the period >= 2 rule. jump(1, -1) reports the period
// before the threshold.
TEST(VolatilityEstimators, ConstructorChecksInOrder) {
  const Error zero = Error::period_zero(), max = Error::max_period(), mult = Error::multiplier_not_positive();
  const auto period = [](std::string_view t) { return Error::invalid_period(t); };
  const auto param = [](std::string_view t) { return Error::invalid_parameter(t); };
  const Error garch_finite = param("GARCH(1,1) parameters must be finite");
  const Error garch_omega = param("GARCH(1,1) omega must be > 0");
  const Error garch_signs = param("GARCH(1,1) alpha and beta must be >= 0");
  const Error garch_sum = param("GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)");
  const Error ewma_text = param("EWMA volatility lambda must be in the open interval (0, 1)");
  const Error jump_k = param("jump indicator threshold must be finite and positive");
  const std::vector<Refusal> cases = {
      {bpv(0), zero},
      {bpv(kMax + 1), max},
      {bpv(1), period("bipower variation period must be >= 2")},
      {bbw(0, -1.0), zero},
      {bbw(kMax + 1, 2.0), max},
      {pctb(5, 0.0), mult},
      {pctb(5, kNan), mult},
      {bbw(5, -kInf), mult},
      {ewma(0.0), ewma_text},
      {ewma(1.0), ewma_text},
      {ewma(-0.5), ewma_text},
      {ewma(kNan), ewma_text},
      {garch(kNan, -1.0, 2.0), garch_finite},
      {garch(0.1, 0.1, kInf), garch_finite},
      {garch(0.0, -1.0, 2.0), garch_omega},
      {garch(0.1, -0.1, 2.0), garch_signs},
      {garch(0.1, 0.2, -0.0001), garch_signs},
      {garch(0.1, 0.5, 0.5), garch_sum},
      {hv(0, 252), zero},
      {hv(5, 0), zero},
      {hv(1, 0), zero},
      {hv(1, 252), period("historical volatility period must be >= 2")},
      {hv(kMax + 1, 252), max},
      {jump(0, 2.0), period("jump indicator needs period >= 2")},
      {jump(1, -1.0), period("jump indicator needs period >= 2")},
      {jump(kMax + 1, 2.0), max},
      {jump(5, 0.0), jump_k},
      {jump(5, kInf), jump_k},
      {rv(0), zero},
      {rv(kHuge), max},
      {rvi(0), zero},
      {rvi(kMax + 1), max},
      {rvi(1), period("RVI period must be >= 2")},
      {vov(0, 1), zero},
      {vov(5, 0), zero},
      {vov(1, 5), period("vol-of-vol windows must both be >= 2")},
      {vov(5, 1), period("vol-of-vol windows must both be >= 2")},
      {wave(0, kHuge), zero},
      {wave(kMax + 1, 0), max},
      {wave(5, 0), zero},
      {wave(5, kMax + 1), max},
  };
  // Every refusal is compared against the exact error, including its text. The loop after it shows
  // that accepted extremes build.
  for (const auto& r : cases) testing::expect_refused(r);
  // The periods per year and the vol-of-vol windows have no upper bound.
  for (const auto& b : {hv(kMax, kHuge), vov(kHuge, kHuge), garch(1e-300, 0.0, 0.0), ewma(1e-300), bpv(2), rvi(2)})
    EXPECT_TRUE(testing::make(b)) << b.name;
}

// Return-based types need one close more than their period, because the first close only starts
// the returns: rv(5) and hv(5, 252) give 6. vov(5, 3) gives 8: one close, five returns, then two
// more volatilities to fill the second window. rvi(5) gives 2n - 1 = 9.
TEST(VolatilityEstimators, WarmUps) {
  const std::vector<testing::WarmUpCase> cases = {
      {bpv(5), 6},          {bbw(5, 2.0), 5},   {pctb(5, 2.0), 5}, {ewma(0.9), 2}, {garch(0.1, 0.1, 0.1), 2},
      {hv(5, 252), 6},      {jump(5, 2.0), 7},  {rv(5), 6},        {rvi(5), 9},    {vov(5, 3), 8},
      {wave(5, 3), 12},     {vov(kHuge, 2), kHuge},
  };
  for (const auto& c : cases) testing::expect_warm_up(c);
}

// Log-return types skip a close of zero or below as they skip NaN: the next
// accepted close forms its return with the last accepted one.
TEST(VolatilityEstimators, NonPositiveClosesAreSkipped) {
  const auto clean = testing::wavy(80);
  std::vector<double> dirty;
  std::vector<bool> kept;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    // Before every fifth clean close, starting at index 1, a bad close is inserted. It is 0.0 at
    // odd indices and the negated clean close at even ones, so i = 1 inserts 0 and i = 6 inserts
    // -clean[6].
    if (i % 5 == 1) {
      dirty.push_back(i % 2 ? 0.0 : -clean[i]);
      kept.push_back(false);
    }
    dirty.push_back(clean[i]);
    kept.push_back(true);
  }
  for (const auto& b : {hv(4, 252), rv(4), ewma(0.9), garch(0.1, 0.2, 0.3), bpv(4), jump(4, 1.0), vov(3, 4)}) {
    auto a = testing::make(b);
    auto c = testing::make(b);
    ASSERT_TRUE(a && c);
    // Two fresh instances are used, one fed clean and one fed dirty. k walks the clean values as
    // each kept close in the dirty run is matched.
    const Values want = testing::feed(**a, clean), got = testing::feed(**c, dirty);
    std::size_t k = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (!kept[i]) {
        EXPECT_FALSE(got[i]) << b.name;
        continue;
      }
      EXPECT_TRUE(testing::same(got[i], want[k++])) << b.name << " at " << i;
    }
  }
  // A positive subnormal close is accepted.
  testing::expect_values({rv(1), {1.0, 5e-324}, {no, std::fabs(std::log(5e-324 / 1.0))}});
}

TEST(VolatilityEstimators, WorkedExamples) {
  const double r1 = std::log(101.0 / 100.0), r2 = std::log(100.0 / 101.0), r3 = std::log(102.0 / 100.0);
  const std::vector<double> closes = {100.0, 101.0, 100.0, 102.0};
  // Historical volatility over 2 returns: the window re-centres on their
  // mean as it fills; sample deviation with one fused step.
  const double k = ((0.0 + r1) + r2) / 2.0;
  // k is the mean of the two returns, and the window is shifted by it. s1 and s2 are the shifted
  // sum and shifted sum of squares, each summed from 0.0 in arrival order.
  const double s1 = (0.0 + (r1 - k)) + (r2 - k), s2 = (0.0 + (r1 - k) * (r1 - k)) + (r2 - k) * (r2 - k);
  // fma forms s2 - 2 m^2 in one rounding, and the result is divided by n - 1 = 1 for the sample
  // variance.
  const double m = s1 / 2.0, var = std::fma(2.0, (-m) * m, s2) / (2.0 + -1.0);
  // The deviation is annualized by sqrt(252), then scaled to percent.
  const double hv_value = (std::sqrt(252.0) * std::sqrt(var)) * 100.0;
  // EWMA with lambda 1/2.
  const double ew2 = ((1.0 - 0.5) * r2) * r2 + 0.5 * (r1 * r1);
  // GARCH(0.1, 0.2, 0.3): the long-run variance first, then the previous
  // squared return enters.
  const double lr = 0.1 / ((1.0 - 0.2) - 0.3);
  // Close 2 reports sqrt(lr). At close 3 the variance takes alpha times r1 squared, the return of
  // the step before, plus beta times lr. g4 continues from g3 with r2.
  const double g3 = (0.1 + 0.2 * (r1 * r1)) + 0.3 * lr;
  const double g4 = (0.1 + 0.2 * (r2 * r2)) + 0.3 * g3;
  // garch(0.25, 0, 0) always keeps variance omega, so it gives 0.5. Constant closes give zero
  // returns, so bpv, the jump label and wave read 0. A band of zero width puts percent B at 0.5,
  // and rvi at 50.
  const std::vector<Example> cases = {
      {hv(2, 252), {100.0, 101.0, 100.0}, {no, no, hv_value}},
      // Window 1: |r| from the second close on.
      {rv(1), closes, {no, std::fabs(r1), std::fabs(r2), std::fabs(r3)}},
      {rv(2), closes, {no, no, std::sqrt((-0.0 + r1 * r1) + r2 * r2), std::sqrt((-0.0 + r2 * r2) + r3 * r3)}},
      // Window 2: (pi / 2) |r1 r2|, then |r2 r3| (re-summed).
      {bpv(2), closes, {no, no, std::fabs(r1 * r2) * kHalfPi, std::fabs(r2 * r3) * kHalfPi}},
      {bpv(2), std::vector<double>(6, 42.0), {no, no, 0.0, 0.0, 0.0, 0.0}},
      {ewma(0.5), {100.0, 101.0, 100.0}, {no, std::fabs(r1), std::sqrt(ew2)}},
      {garch(0.1, 0.2, 0.3), closes, {no, std::sqrt(lr), std::sqrt(g3), std::sqrt(g4)}},
      {garch(0.25, 0.0, 0.0), closes, {no, 0.5, 0.5, 0.5}},
      // Returns r1 and about -r1, then a jump far beyond one deviation.
      {jump(2, 1.0), {100.0, 101.0, 100.0, 150.0}, {no, no, no, 1.0}},
      {jump(2, 1.0), {100.0, 101.0, 100.0, 50.0}, {no, no, no, -1.0}},
      {jump(2, 1.0), {100.0, 101.0, 100.0, 100.5}, {no, no, no, 0.0}},
      {jump(3, 0.5), std::vector<double>(8, 7.0), {no, no, no, no, 0.0, 0.0, 0.0, 0.0}},
      // Bands 2 +- 1 around 1, 3.
      {pctb(2, 1.0), {1.0, 3.0}, {no, 1.0}},
      {bbw(2, 1.0), {1.0, 3.0}, {no, 1.0}},
      {pctb(3, 2.0), {5.0, 5.0, 5.0, 5.0}, {no, no, 0.5, 0.5}},
      {bbw(2, 2.0), {-1.0, 1.0}, {no, 0.0}},
      {rvi(3), std::vector<double>(7, 9.0), {no, no, no, no, 50.0, 50.0, 50.0}},
      // Lag 1, both smoothings 1: y = 1 - exp(-q / 2q).
      {wave(1, 1), {1.0, 3.0}, {no, (1.0 - std::exp(-4.0 / (4.0 + 4.0))) * 100.0}},
      {wave(2, 2), std::vector<double>(8, 3.0), {no, no, no, no, 0.0, 0.0, 0.0, 0.0}},
  };
  // Each case is fed through the adapter with its nonsense extra candle fields.
  for (const auto& c : cases) testing::expect_values(c);
}

// The deviation of deviations against the two windows stepped by hand.
TEST(VolatilityEstimators, VolatilityOfVolatilityFromItsWindows) {
  const auto xs = testing::wavy(60);
  TwoMoments returns(4), vols(3);
  Values want;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    // Short-circuiting keeps the order: the vols window gets a deviation only once the 4 returns
    // are full. The first value therefore comes at the seventh close, i = 6.
    if (i == 0 || !returns.push(std::log(xs[i] / xs[i - 1])) || !vols.push(moment_sample_deviation(returns))) {
      want.push_back(no);
      continue;
    }
    want.push_back(moment_sample_deviation(vols));
  }
  testing::expect_values({vov(4, 3), xs, want});
}

// Unbounded windows build at once and hold only what has arrived.
TEST(VolatilityEstimators, VolatilityOfVolatilityStorageGrowsWithTheCloses) {
  // Building with both windows at kHuge must succeed, because neither window has an upper bound.
  auto v = VolatilityOfVolatility::create(kHuge, kHuge);
  ASSERT_TRUE(v);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(v->update(100.0 + i));
  // After ten closes the storage stays small, so it follows the arrivals and not the window size.
  EXPECT_LT(v->returns_window().window().allocated(), 64U);
}

}  // namespace
}  // namespace velmor::indicators
