/*
 * Tests the eleven regression indicators, each built from one period. It covers their refusal
 * messages and check order, warm-up equal to the period, hand-worked values at periods 2 and 3,
 * constant and straight-line series, and a check that LinearRegression's streaming state on every
 * period-th bar equals a fresh fit of the same window bit for bit. The all_at helper builds the
 * whole family at one period so each rule is applied to every member.
 */
#include "indicators/close/linreg.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace linreg_test {

using testing::Built;
using testing::Example;
using testing::kHuge;
using testing::kMax;
using testing::Refusal;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built linreg(std::uint64_t n) { return {"LinearRegression", {U(n)}}; }
Built slope(std::uint64_t n) { return {"LinRegSlope", {U(n)}}; }
Built angle(std::uint64_t n) { return {"LinRegAngle", {U(n)}}; }
Built intercept(std::uint64_t n) { return {"LinRegIntercept", {U(n)}}; }
Built tsf(std::uint64_t n) { return {"Tsf", {U(n)}}; }
Built tsf_osc(std::uint64_t n) { return {"TsfOscillator", {U(n)}}; }
Built cfo(std::uint64_t n) { return {"Cfo", {U(n)}}; }
Built r_squared(std::uint64_t n) { return {"RSquared", {U(n)}}; }
Built std_error(std::uint64_t n) { return {"StandardError", {U(n)}}; }
Built detrended(std::uint64_t n) { return {"DetrendedStdDev", {U(n)}}; }
Built tsi(std::uint64_t n) { return {"TrendStrengthIndex", {U(n)}}; }

// Builds all eleven indicators at the same period.
std::vector<Built> all_at(std::uint64_t n) {
  return {linreg(n),  slope(n),     angle(n),     intercept(n), tsf(n), tsf_osc(n),
          cfo(n),     r_squared(n), std_error(n), detrended(n), tsi(n)};
}

// Each indicator has its own minimum message. The angle shares the slope's message, and standard
// error needs 3.
TEST(Regression, ConstructorChecksInOrder) {
  const auto text = [](std::string_view t) { return Error::invalid_period(t); };
  const std::vector<Refusal> cases = {
      {linreg(1), text("linear regression needs period >= 2")},
      {linreg(0), text("linear regression needs period >= 2")},
      {slope(1), text("linear regression slope needs period >= 2")},
      {angle(0), text("linear regression slope needs period >= 2")},
      {intercept(1), text("linear regression intercept needs period >= 2")},
      {tsf(1), text("time series forecast needs period >= 2")},
      {tsf_osc(0), text("TSF oscillator needs period >= 2")},
      {r_squared(1), text("R² needs period >= 2")},
      {std_error(2), text("standard error needs period >= 3")},
      {detrended(1), text("detrended stddev needs period >= 2")},
      // Zero and the upper bound come before the minimum for these two.
      {cfo(0), Error::period_zero()},
      {cfo(1), text("linear regression needs period >= 2")},
      {tsi(0), Error::period_zero()},
      {tsi(1), text("period must be >= 2 for a regression")},
  };
  for (const auto& r : cases) testing::expect_refused(r);
  // Every member refuses kMax + 1 and kHuge with max_period and accepts kMax.
  for (const auto& b : all_at(kMax + 1)) testing::expect_refused({b, Error::max_period()});
  for (const auto& b : all_at(kHuge)) testing::expect_refused({b, Error::max_period()});
  for (const auto& b : all_at(kMax)) EXPECT_TRUE(testing::make(b)) << b.name;
  // The displayed error prefixes "invalid period: " to the message.
  EXPECT_EQ(testing::construct(r_squared(1)).error().display(), "invalid period: R² needs period >= 2");
}

TEST(Regression, WarmUpIsThePeriod) {
  for (std::uint64_t n : {3U, 4U, 10U, 33U}) {
    for (const auto& b : all_at(n)) {
      testing::expect_warm_up({b, n});
    }
  }
}

TEST(Regression, WorkedExamples) {
  // n = 2 (S_x = 1, D = 1): the line through both closes. 1, 3 gives slope
  // 2 and intercept 1; then 3, 4 (slid in without re-centring) slope 1,
  // intercept 3.
  const std::vector<double> two = {1.0, 3.0, 4.0};
  // n = 3 over 1, 2, 4 (D = 6): residuals of the fit about the oldest value.
  const double e = 1.0, n3 = 3.0, mean = ((0.0 + (1.0 - e)) + (2.0 - e) + (4.0 - e)) / n3, h = (n3 + -1.0) * 0.5;
  // (-4/3)(-1) + (-1/3)(0) + (5/3)(1) = 3.
  const double sxy = ((0.0 + ((1.0 - e) - mean) * (0.0 - h)) + ((2.0 - e) - mean) * (1.0 - h)) +
                     ((4.0 - e) - mean) * (2.0 - h);
  // D / n = 6 / 3 = 2, which is the sum of (i - h)^2, so the slope is 3 / 2 = 1.5.
  const double b3 = sxy / (6.0 / n3);
  const auto res = [&](double y, double i) { return ((y - e) - mean) - (i - h) * b3; };
  // The residuals are 1/6, -1/3 and 1/6, so rss = 1/36 + 4/36 + 1/36 = 1/6.
  const double rss = ((0.0 + res(1.0, 0.0) * res(1.0, 0.0)) + res(2.0, 1.0) * res(2.0, 1.0)) + res(4.0, 2.0) * res(4.0, 2.0);
  // Trend strength over 1, 2, 4: mean 7/3 from -0.
  const double m = ((-0.0 + 1.0) + 2.0 + 4.0) / n3;
  const double d0 = 1.0 - m, d1 = 2.0 - m, d2 = 4.0 - m;
  const double sy = ((0.0 + d0) + d1) + d2, syy = ((0.0 + d0 * d0) + d1 * d1) + d2 * d2;
  const double sdx = ((0.0 + d0 * 0.0) + d1 * 1.0) + d2 * 2.0;
  // t = n·Σd² - (Σd)², and u = 3·5 - 3·3 = 6 from the indexes 0, 1, 2. The value v²/(t·u) is the
  // squared correlation, given the slope's sign by the reversed window.
  const double t = std::fma(n3, syy, sy * (-sy)), u = std::fma(n3, 5.0, 3.0 * -3.0), v = std::fma(n3, sdx, (-sy) * 3.0);
  // At n = 2 over 1, 3, the forecast is 3 + 2 = 5. The oscillator is (close - forecast)·100 /
  // close, and cfo is 0 because two points fit exactly.
  const std::vector<Example> cases = {
      {linreg(2), two, {no, 3.0, 4.0}},
      {tsf(2), two, {no, 5.0, 5.0}},
      {slope(2), two, {no, 2.0, 1.0}},
      {intercept(2), two, {no, 1.0, 3.0}},
      {angle(2), two, {no, std::atan(2.0) * 57.29577951308232, std::atan(1.0) * 57.29577951308232}},
      {r_squared(2), two, {no, 1.0, 1.0}},
      {cfo(2), two, {no, 0.0, 0.0}},
      {tsf_osc(2), two, {no, ((3.0 - 5.0) * 100.0) / 3.0, ((4.0 - 5.0) * 100.0) / 4.0}},
      // A zero close repeats the last value; the fit still takes it: the
      // next window is 0, 2 (forecast 4), not 3, 2.
      {tsf_osc(2), {1.0, 3.0, 0.0, 2.0}, {no, -200.0 / 3.0, -200.0 / 3.0, ((2.0 - 4.0) * 100.0) / 2.0}},
      // No value to repeat yet: nothing.
      {tsf_osc(2), {1.0, 0.0, 2.0}, {no, no, ((2.0 - 4.0) * 100.0) / 2.0}},
      {cfo(2), {1.0, -0.0}, {no, no}},
      {std_error(3), {1.0, 2.0, 4.0}, {no, no, std::sqrt(rss / (n3 + -2.0))}},
      {detrended(3), {1.0, 2.0, 4.0}, {no, no, std::sqrt(rss / n3)}},
      {tsi(3), {1.0, 2.0, 4.0}, {no, no, (v * v) / (t * u)}},
      {tsi(3), {4.0, 2.0, 1.0}, {no, no, -((v * v) / (t * u))}},
  };
  for (const auto& c : cases) testing::expect_values(c);
}

// A constant whose sums are exact: slope 0, the fits give the constant, a
// perfect fit of a flat window, no residuals, no trend.
TEST(Regression, ConstantSeries) {
  // Nine closes of 100. want leaves the first three bars empty and gives v after them.
  const std::vector<double> flat(9, 100.0);
  const auto want = [&](double v) {
    Values w(3, no);
    w.resize(flat.size(), v);
    return w;
  };
  const std::vector<Example> cases = {
      {linreg(4), flat, want(100.0)}, {tsf(4), flat, want(100.0)},   {intercept(4), flat, want(100.0)},
      {slope(4), flat, want(0.0)},    {angle(4), flat, want(0.0)},   {r_squared(4), flat, want(1.0)},
      {std_error(4), flat, want(0.0)}, {detrended(4), flat, want(0.0)}, {tsi(4), flat, want(0.0)},
      {cfo(4), flat, want(0.0)},      {tsf_osc(4), flat, want(0.0)},
  };
  for (const auto& c : cases) testing::expect_values(c);
}

TEST(Regression, StraightLines) {
  std::vector<double> up, down;
  for (int i = 0; i < 40; ++i) {
    up.push_back(1000.0 + 2.5 * i);
    down.push_back(1000.0 - 2.5 * i);
  }
  // Along exact lines, R² is exactly 1, the trend strength is ±1 within 1e-12, and the slope is
  // 2.5 within 1e-9.
  for (std::uint64_t n : {3U, 8U}) {
    auto r = testing::make(r_squared(n));
    auto s = testing::make(tsi(n));
    auto s_down = testing::make(tsi(n));
    auto l = testing::make(slope(n));
    ASSERT_TRUE(r && s && s_down && l);
    const Values vr = testing::feed(**r, up), vs = testing::feed(**s, up), vd = testing::feed(**s_down, down);
    const Values vl = testing::feed(**l, up);
    for (std::size_t i = n - 1; i < up.size(); ++i) {
      EXPECT_EQ(*vr[i], 1.0) << i;
      EXPECT_NEAR(*vs[i], 1.0, 1e-12) << i;
      EXPECT_NEAR(*vd[i], -1.0, 1e-12) << i;
      EXPECT_NEAR(*vl[i], 2.5, 1e-9) << i;
    }
  }
}

// On every re-centring bar the streaming state is a fresh fit of its window,
// bit for bit, however long it has drifted before.
TEST(Regression, ReCentringBarEqualsAFreshFit) {
  const std::uint64_t n = 7;
  auto xs = testing::wavy(300, 1e9);
  // A steep trend of 1e5 per bar on top of large waves, so the running sums drift between
  // re-centrings.
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] += static_cast<double>(i) * 1e5;
  LinearRegression run(n);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto v = run.update(xs[i]);
    // Only bars where the count of closes is a multiple of n are compared.
    if ((i + 1) % n != 0) continue;
    LinearRegression fresh(n);
    std::optional<double> f;
    for (std::size_t k = i + 1 - n; k <= i; ++k) f = fresh.update(xs[k]);
    ASSERT_TRUE(v && f);
    // bit_cast compares the bits, so even the last rounding and the sign of zero must agree.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*v), std::bit_cast<std::uint64_t>(*f)) << i;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(run.slope()), std::bit_cast<std::uint64_t>(fresh.slope())) << i;
    // The slope stays near the 1e5-per-bar trend, with 2e3 of room for the waves.
    EXPECT_NEAR(run.slope(), 1e5, 2e3) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
