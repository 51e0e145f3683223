#include "indicators/candle/garman_klass.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace garman_klass_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double o, double h, double l, double c) { return {0, o, h, l, c, 1.0}; }

constexpr std::array<const char*, 3> kNames = {"GarmanKlassVolatility", "ParkinsonVolatility",
                                               "RogersSatchellVolatility"};

Values values(const char* name, std::uint64_t n, std::uint64_t p, const Candles& cs) {
  auto a = make({name, {U(n), U(p)}});
  EXPECT_TRUE(a) << name;
  return a ? values_of(run(**a, cs)) : Values{};
}

double gk_term(const core::Candle& c) {
  const double a = std::log(c.high / c.low);
  const double b = std::log(c.close / c.open);
  return ((-0.3862943611198906) * b) * b + (0.5 * a) * a;
}
double parkinson_term(const core::Candle& c) {
  const double a = std::log(c.high / c.low);
  return a * a;
}

TEST(LogRangeVolatility, WarmUps) {
  for (const char* f : kNames) {
    for (std::uint64_t n : {1, 20}) {
      const WarmUpCase c{{f, {U(n), U(252)}}, n};
      expect_warm_up(c);
    }
  }
}

TEST(LogRangeVolatility, ConstructionChecks) {
  for (const char* f : kNames) {
    expect_refused({{f, {U(0), U(252)}}, Error::period_zero()});
    expect_refused({{f, {U(kHuge), U(0)}}, Error::period_zero()});
    expect_refused({{f, {U(kMax + 1), U(252)}}, Error::max_period()});
    // Periods per year are a scalar: one-second bars build.
    EXPECT_TRUE(make({f, {U(kMax), U(31'536'000)}})) << f;
    EXPECT_TRUE(make({f, {U(1), U(kHuge)}})) << f;
  }
}

TEST(LogRangeVolatility, FlatBarsGiveZero) {
  for (const char* f : kNames)
    EXPECT_EQ(values(f, 2, 252, Candles(3, bar(5, 5, 5, 5))), (Values{std::nullopt, 0.0, 0.0})) << f;
}

// Three bars through windows of two: the sum is re-added from the window on
// appends 2 and 4 and kept by subtraction in between.
TEST(LogRangeVolatility, WorkedExamples) {
  const Candles cs = {bar(100, 104, 98, 103), bar(103, 105, 101, 102), bar(102, 103, 97, 98),
                      bar(98, 101, 96, 100)};
  const double p = 252.0;
  const auto expect_run = [&](const char* f, double (*term)(const core::Candle&), double scale) {
    const double t0 = term(cs[0]), t1 = term(cs[1]), t2 = term(cs[2]), t3 = term(cs[3]);
    const double s1 = (-0.0 + t0) + t1;          // re-added
    const double s2 = t2 + (s1 - t0);            // kept
    const double s3 = (-0.0 + t2) + t3;          // re-added
    const auto value = [&](double s) {
      const double v = scale == 1.0 ? s / 2.0 : (s * scale) / 2.0;
      return std::sqrt(p) * std::sqrt(non_negative(v)) * 100.0;
    };
    EXPECT_EQ(values(f, 2, 252, cs), (Values{std::nullopt, value(s1), value(s2), value(s3)}));
  };
  expect_run("GarmanKlassVolatility", &gk_term, 1.0);
  expect_run("ParkinsonVolatility", &parkinson_term, 0.3606737602222412);
  expect_run("RogersSatchellVolatility", &rogers_satchell_term, 1.0);
  // The Rogers-Satchell term: ln(h/c) ln(h/o) fused with the rounded second product.
  const core::Candle c = cs[0];
  EXPECT_EQ(rogers_satchell_term(c), std::fma(std::log(104.0 / 103.0), std::log(104.0 / 100.0),
                                              std::log(98.0 / 103.0) * std::log(98.0 / 100.0)));
  // Window 1, P 1: the single bar's own estimate.
  EXPECT_EQ(values("GarmanKlassVolatility", 1, 1, {c}), (Values{std::sqrt(1.0) * std::sqrt(gk_term(c)) * 100.0}));
}

TEST(LogRangeVolatility, ANanTermGivesZeroUntilItHasLeftAndBeenReAdded) {
  // A bar from -1 to 1: ln of a negative ratio is NaN; the variance's
  // maximum with 0 turns it into 0.
  const core::Candle x = bar(1.5, 2, 1, 1.2);
  const Candles cs = {x, bar(-1, 1, -1, 1), x, x, x};
  for (const char* f : kNames) {
    const Values v = values(f, 2, 1, cs);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(v[2], 0.0);
    ASSERT_TRUE(v[3].has_value());
    EXPECT_GT(*v[3], 0.0);  // re-added on the fourth append
  }
}

}  // namespace
}  // namespace velmor::indicators
