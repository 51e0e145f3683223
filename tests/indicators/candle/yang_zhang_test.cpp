#include "indicators/candle/yang_zhang.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/candle/garman_klass.hpp"

namespace velmor::indicators {
namespace yang_zhang_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double o, double h, double l, double c) { return {0, o, h, l, c, 1.0}; }

Values values(std::uint64_t n, std::uint64_t p, const Candles& cs) {
  auto a = make({"YangZhangVolatility", {U(n), U(p)}});
  EXPECT_TRUE(a);
  return a ? values_of(run(**a, cs)) : Values{};
}

TEST(YangZhangVolatility, WarmUps) {
  for (std::uint64_t n : {2, 20}) {
    const WarmUpCase c{{"YangZhangVolatility", {U(n), U(252)}}, n + 1};
    expect_warm_up(c);
  }
}

TEST(YangZhangVolatility, ConstructionChecksInOrder) {
  const char* f = "YangZhangVolatility";
  expect_refused({{f, {U(0), U(252)}}, Error::period_zero()});
  expect_refused({{f, {U(1), U(0)}}, Error::period_zero()});
  expect_refused({{f, {U(1), U(252)}}, Error::invalid_period("Yang-Zhang period must be >= 2")});
  expect_refused({{f, {U(kMax + 1), U(252)}}, Error::max_period()});
  EXPECT_TRUE(make({f, {U(kMax), U(31'536'000)}}));
  EXPECT_TRUE(make({f, {U(2), U(kHuge)}}));
}

TEST(YangZhangVolatility, WorkedExample) {
  const Candles cs = {bar(100, 101, 99, 100), bar(101, 103, 100, 102), bar(101, 102, 99, 100)};
  const double on1 = std::log(101.0 / 100.0), on2 = std::log(101.0 / 102.0);
  const double oc1 = std::log(102.0 / 101.0), oc2 = std::log(100.0 / 101.0);
  // Both windows are re-centred on the second append: K is their mean.
  const auto variance = [](double x1, double x2) {
    const double k = ((0.0 + x1) + x2) / 2.0;
    const double s1 = (0.0 + (x1 - k)) + (x2 - k);
    const double s2 = (0.0 + (x1 - k) * (x1 - k)) + (x2 - k) * (x2 - k);
    const double m = s1 / 2.0;
    return non_negative(std::fma(2.0, -(m * m), s2) / (2.0 + (-1.0)));
  };
  const double rs = non_negative((rogers_satchell_term(cs[2]) + (rogers_satchell_term(cs[1]) + 0.0)) / 2.0);
  const double k = 0.34 / ((1.0 + 2.0) / (2.0 + (-1.0)) + 1.34);
  const double total = non_negative((1.0 - k) * rs + (variance(oc1, oc2) * k + variance(on1, on2)));
  EXPECT_EQ(values(2, 252, cs), (Values{std::nullopt, std::nullopt, std::sqrt(252.0) * std::sqrt(total) * 100.0}));
  EXPECT_EQ(values(2, 252, Candles(4, bar(7, 7, 7, 7))), (Values{std::nullopt, std::nullopt, 0.0, 0.0}));
}

// Mended: a zero price makes the Rogers-Satchell term NaN; its plain running
// sum, never re-added, would hold the value at 0 for the rest of the run.
// Once the bar has left the window the value is that of the window alone.
TEST(YangZhangVolatility, RecoversFromAZeroPrice) {
  Candles cs = rough_candles(40);
  cs[10] = {cs[10].time, 0.0, cs[10].high, 0.0, cs[10].close, 1.0};
  const Values v = values(4, 252, cs);
  EXPECT_EQ(v[10], 0.0);
  // From bar 16 on, the zero-price bar has left all three windows and both
  // moment windows have been re-centred.
  const Candles tail(cs.begin() + 15, cs.end());
  const Values fresh = values(4, 252, tail);
  for (std::size_t i = 20; i < cs.size(); ++i) {
    ASSERT_TRUE(v[i] && fresh[i - 15]) << i;
    EXPECT_GT(*v[i], 0.0) << i;
    EXPECT_NEAR(*v[i], *fresh[i - 15], 1e-9 * *fresh[i - 15]) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
