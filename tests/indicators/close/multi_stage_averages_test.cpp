#include "indicators/close/multi_stage_averages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/averages.hpp"
#include "indicators/close/zlema.hpp"

namespace velmor::indicators {
namespace multi_stage_averages_test {

using testing::Built;
using testing::F;
using testing::kHuge;
using testing::kMax;
using testing::Refusal;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built dema(std::uint64_t n) { return {"Dema", {U(n)}}; }
Built tema(std::uint64_t n) { return {"Tema", {U(n)}}; }
Built t3(std::uint64_t n, double v) { return {"T3", {U(n), F(v)}}; }
Built gd(std::uint64_t n, double v) {
  return {"GeneralizedDema", {U(n), F(v)}};
}
Built zlema(std::uint64_t n) { return {"Zlema", {U(n)}}; }
Built hma(std::uint64_t n) { return {"Hma", {U(n)}}; }
Built ehma(std::uint64_t n) { return {"Ehma", {U(n)}}; }

std::vector<Built> all_at(std::uint64_t n) {
  return {dema(n), tema(n), t3(n, 0.7), gd(n, 0.7), zlema(n), hma(n), ehma(n)};
}

TEST(MultiStageAverages, ConstructorChecksInOrder) {
  const Error t3_text = Error::invalid_period("T3 volume factor must be a finite value in [0.0, 1.0]");
  const Error gd_text = Error::invalid_period("GD volume factor must be a finite value in [0.0, 1.0]");
  std::vector<Refusal> cases;
  for (const auto& b : all_at(0)) cases.push_back({b, Error::period_zero()});
  for (const auto& b : all_at(kMax + 1)) cases.push_back({b, Error::max_period()});
  // The period is checked before the volume factor.
  cases.push_back({t3(0, -1.0), Error::period_zero()});
  cases.push_back({gd(kHuge, 2.0), Error::max_period()});
  for (double v : {-0.1, 1.0000000000000002, 5.0, testing::kNan, testing::kInf}) {
    cases.push_back({t3(3, v), t3_text});
    cases.push_back({gd(3, v), gd_text});
  }
  for (const auto& r : cases) testing::expect_refused(r);
  for (const auto& b : {t3(1, 0.0), t3(kMax, 1.0), gd(2, 0.0), gd(2, 1.0), hma(kMax), ehma(kMax)})
    EXPECT_TRUE(testing::make(b)) << b.name;
}

TEST(MultiStageAverages, WarmUps) {
  const std::vector<testing::WarmUpCase> cases = {
      {dema(5), 9},        {tema(5), 13},        {t3(5, 0.7), 25},     {gd(5, 0.0), 9},     {zlema(5), 7},
      {zlema(2), 2},       {hma(4), 5},          {hma(10), 12},        {ehma(10), 12},      {hma(1), 1},
      {hma(kMax), kMax + 4095}, {ehma(kMax), kMax + 4095}, {t3(kMax, 0.5), 6 * kMax - 5},
  };
  for (const auto& c : cases) testing::expect_warm_up(c);
}

TEST(MultiStageAverages, HullLengths) {
  EXPECT_EQ(hull_half(1), 1U);
  EXPECT_EQ(hull_half(5), 2U);
  EXPECT_EQ(hull_root(2), 1U);   // 1.414 rounds down
  EXPECT_EQ(hull_root(3), 2U);   // 1.732 rounds up
  EXPECT_EQ(hull_root(4), 2U);
  EXPECT_EQ(hull_root(kMax), 4096U);
}

// Period 1: every stage passes the close through, so Dema, Tema, Zlema, Hma
// and Ehma equal it; T3 and GeneralizedDema equal it up to rounding.
TEST(MultiStageAverages, PeriodOneFollowsTheClose) {
  const std::vector<double> xs = {3.0, -1.5, 9.25, 0.125, 1e6};
  const Values same(xs.begin(), xs.end());
  for (const auto& b : {dema(1), tema(1), zlema(1), hma(1), ehma(1)}) testing::expect_values({b, xs, same});
  for (const auto& b : {t3(1, 0.7), gd(1, 0.3)}) {
    auto a = testing::make(b);
    ASSERT_TRUE(a);
    const Values got = testing::feed(**a, xs);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      ASSERT_TRUE(got[i]) << b.name;
      EXPECT_NEAR(*got[i], xs[i], 1e-9 * std::fabs(xs[i])) << b.name;
    }
  }
}

TEST(MultiStageAverages, T3Coefficients) {
  EXPECT_EQ(T3::create(3, 1.0)->coefficients(), (std::array<double, 4>{-1.0, 6.0, -12.0, 8.0}));
  EXPECT_EQ(T3::create(3, 0.0)->coefficients(), (std::array<double, 4>{-0.0, 0.0, 0.0, 1.0}));
  const double v = 0.7, q2 = v * v, q3 = v * q2;
  EXPECT_EQ(T3::create(3, v)->coefficients(),
            (std::array<double, 4>{-q3, (3 * q2) + (3 * q3), ((-6 * q2) - (3 * v)) - (3 * q3),
                                   (((3 * v) + 1) + q3) + (3 * q2)}));
}

// Each type against its stages stepped by hand, with the value formed in
// the documented order; the stages are the seeded averages and rings.
TEST(MultiStageAverages, ValuesFromTheirStages) {
  const std::uint64_t n = 4;
  const auto xs = testing::wavy(60);
  std::vector<SeededEma> e(6, SeededEma(n));
  Wma wh = *Wma::create(2), wn = *Wma::create(4), ws = *Wma::create(2);
  SeededEma eh(2), en(4), es(2);
  Values want_dema, want_tema, want_t3, want_gd, want_hma, want_ehma;
  const double v = 0.7, q2 = v * v, q3 = v * q2;
  const double c1 = -q3, c2 = (3 * q2) + (3 * q3), c3 = ((-6 * q2) - (3 * v)) - (3 * q3),
               c4 = (((3 * v) + 1) + q3) + (3 * q2);
  for (double x : xs) {
    std::vector<std::optional<double>> s(6);
    std::optional<double> in = x;
    for (std::size_t k = 0; k < 6 && in; ++k) in = s[k] = e[k].update(*in);
    want_dema.push_back(s[1] ? std::optional((*s[0] + *s[0]) - *s[1]) : no);
    want_gd.push_back(s[1] ? std::optional((*s[0] * (1.0 + v)) - (*s[1] * v)) : no);
    want_tema.push_back(s[2] ? std::optional(((3 * *s[0]) - (3 * *s[1])) + *s[2]) : no);
    want_t3.push_back(s[5] ? std::optional((((c2 * *s[4]) + (c1 * *s[5])) + (c3 * *s[3])) + (c4 * *s[2])) : no);
    const auto a = wh.update(x), b = wn.update(x);
    want_hma.push_back(a && b ? ws.update((*a + *a) - *b) : no);
    const auto h = eh.update(x), f = en.update(x);
    want_ehma.push_back(h && f ? es.update((*h + *h) - *f) : no);
  }
  // The chain above shares its first stages between types; each type has
  // its own, so the values must agree exactly.
  testing::expect_values({dema(n), xs, want_dema});
  testing::expect_values({gd(n, v), xs, want_gd});
  testing::expect_values({tema(n), xs, want_tema});
  testing::expect_values({t3(n, v), xs, want_t3});
  testing::expect_values({hma(n), xs, want_hma});
  testing::expect_values({ehma(n), xs, want_ehma});
}

TEST(MultiStageAverages, VolumeFactorEdges) {
  const auto xs = testing::wavy(40);
  auto a = testing::make(gd(5, 1.0));
  auto b = testing::make(dema(5));
  ASSERT_TRUE(a && b);
  // v = 1 is Dema exactly.
  EXPECT_EQ(testing::feed(**a, xs), testing::feed(**b, xs));
  // v = 0 is the plain average, from bar 2n - 1; T3 with v = 0 is the third
  // stage, from bar 6n - 5.
  SeededEma e1(5), e2(5), e3(5);
  Values want_gd, want_t3;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto v1 = e1.update(xs[i]);
    const auto v2 = v1 ? e2.update(*v1) : no;
    const auto v3 = v2 ? e3.update(*v2) : no;
    want_gd.push_back(i + 1 >= 9 ? v1 : no);
    want_t3.push_back(i + 1 >= 25 ? v3 : no);
  }
  testing::expect_values({gd(5, 0.0), xs, want_gd});
  testing::expect_values({t3(5, 0.0), xs, want_t3});
}

// An intermediate that overflows ends the update before the later stage:
// Ehma(1) gets d = inf on the first close and does not seed its last stage
// with it, so the next closes come through clean.
TEST(MultiStageAverages, OverflowingIntermediateStopsTheChain) {
  testing::expect_values({ehma(1), {1e308, 1.0, 2.0}, {no, 1.0, 2.0}});
  // Dema(2): the first stage seeds on inf and stays there; the second stage
  // is never fed.
  testing::expect_values({dema(2), {1e308, 1e308, 1.0, 1.0}, {no, no, no, no}});
}

}  // namespace
}  // namespace velmor::indicators
