/*
 * Tests the Ehlers filter family fed with closes. It checks that each sample build gives a value
 * from its first close, the order in which constructors refuse parameters, exact roofing
 * coefficients, and first values traced by hand through each recurrence. Expected numbers are
 * rebuilt with local copies of the coefficient formulas and compared bit for bit through
 * expect_values, so each expression keeps a fixed order of operations. Laguerre RSI is checked at
 * its gamma limits, and coefficients that make a recurrence unstable are shown to reach non-finite
 * values and stay there.
 */
#include "indicators/close/ehlers_filters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/ehlers_steps.hpp"

namespace velmor::indicators {
namespace ehlers_filters_test {

using namespace testing;
using core::IndicatorError;

// One sample build per family type, with SuperSmoother at periods 1 and 10; only the warm-up test
// uses this list.
std::vector<Built> family() {
  return {
      {"SuperSmoother", {U(1)}},
      {"SuperSmoother", {U(10)}},
      {"HighpassFilter", {U(48)}},
      {"Decycler", {U(20)}},
      {"DecyclerOscillator", {U(10), U(30)}},
      {"RoofingFilter", {U(10), U(48)}},
      {"BandpassFilter", {U(20), F(0.3)}},
      {"LaguerreRsi", {F(0.5)}},
  };
}

// A declared warm-up of 1 means the first close already yields a value, as the expected tables
// below show.
TEST(EhlersFilters, EveryCloseGivesAValue) {
  for (const auto& b : family()) expect_warm_up({b, 1});
  // Period 1 and the smallest gamma are edges the samples do not reach.
}

TEST(EhlersFilters, ConstructorChecksInOrder) {
  // construct takes the catalogue builder directly, so these are the types' own checks, not the
  // registry parameter readers'.
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const IndicatorError order = IndicatorError::invalid_period("fast period must be strictly less than slow period");
  const IndicatorError roof = IndicatorError::invalid_period("lp_period must be strictly less than hp_period");
  const IndicatorError band = IndicatorError::invalid_parameter("bandpass bandwidth must be in (0, 1)");
  const IndicatorError gamma = IndicatorError::invalid_period("LaguerreRSI gamma must be a finite value in [0, 1]");
  // The pairs fix the order of checks: a zero period is found before the other period's excess,
  // the fast/slow and lp/hp ordering before the maximum, and every period check before the
  // bandpass bandwidth.
  const std::vector<Refusal> cases = {
      {{"SuperSmoother", {U(0)}}, zero},
      {{"SuperSmoother", {U(kMax + 1)}}, max},
      {{"HighpassFilter", {U(0)}}, zero},
      {{"HighpassFilter", {U(kMax + 1)}}, max},
      {{"Decycler", {U(0)}}, zero},
      {{"Decycler", {U(kMax + 1)}}, max},
      {{"DecyclerOscillator", {U(kMax + 2), U(0)}}, zero},
      {{"DecyclerOscillator", {U(kMax + 2), U(kMax + 1)}}, order},
      {{"DecyclerOscillator", {U(5), U(5)}}, order},
      {{"DecyclerOscillator", {U(5), U(kMax + 1)}}, max},
      {{"RoofingFilter", {U(0), U(kHuge)}}, zero},
      {{"RoofingFilter", {U(10), U(10)}}, roof},
      {{"RoofingFilter", {U(kMax + 2), U(kMax + 1)}}, roof},
      {{"RoofingFilter", {U(kMax + 1), U(kMax + 2)}}, max},
      {{"BandpassFilter", {U(0), F(2.0)}}, zero},
      {{"BandpassFilter", {U(kMax + 1), F(2.0)}}, max},
      {{"BandpassFilter", {U(20), F(0.0)}}, band},
      {{"BandpassFilter", {U(20), F(-0.0)}}, band},
      {{"BandpassFilter", {U(20), F(-0.1)}}, band},
      {{"BandpassFilter", {U(20), F(1.0)}}, band},
      {{"BandpassFilter", {U(20), F(kNan)}}, band},
      {{"BandpassFilter", {U(20), F(kInf)}}, band},
      {{"LaguerreRsi", {F(-1e-300)}}, gamma},
      {{"LaguerreRsi", {F(1.0000000000000002)}}, gamma},
      {{"LaguerreRsi", {F(kNan)}}, gamma},
      {{"LaguerreRsi", {F(-kInf)}}, gamma},
  };
  // Bandwidth must lie strictly inside (0, 1), so both zeros, NaN and infinity fail, while gamma
  // may be 0, -0.0 or 1 but not the next double above 1.
  for (const auto& r : cases) expect_refused(r);
  // The limits themselves build; the roofing highpass period has no bound.
  for (const Built& b : std::vector<Built>{
           {"SuperSmoother", {U(kMax)}},
           {"DecyclerOscillator", {U(kMax - 1), U(kMax)}},
           {"RoofingFilter", {U(kMax), U(kHuge)}},
           {"BandpassFilter", {U(kMax), F(0.9999999999999999)}},
           {"LaguerreRsi", {F(0.0)}},
           {"LaguerreRsi", {F(-0.0)}},
           {"LaguerreRsi", {F(1.0)}},
       })
    EXPECT_TRUE(make(b)) << b.name;
}

// The embedded roofing stage of period 10 / 48 has the published constants.
TEST(EhlersFilters, RoofingCoefficientsForTenAndFortyEight) {
  // c1 equals (1 − c2) − c3, so the three smoother weights sum to 1.
  const RoofingStage r(10, 48);
  EXPECT_EQ(r.smoother().c1(), 0.2531948016118099);
  EXPECT_EQ(r.smoother().c2(), 1.1580458998309644);
  EXPECT_EQ(r.smoother().c3(), -0.4112407014427743);
  EXPECT_EQ(r.alpha(), 0.1230235370072432);
}

struct Coefs {
  double c1, c2, c3;
};
// Rebuilds the smoother weights for period p: a = exp(−t), c2 = 2a·cos t, c3 = −a², and c1
// whatever makes the three sum to 1.
Coefs smoother_coefs(double p) {
  const double t = 4.442882938158366 / p;
  const double a = std::exp(-t);
  const double c2 = std::cos(t) * (a + a);
  const double c3 = (-a) * a;
  return {(1.0 - c2) - c3, c2, c3};
}
// Returns (sin t + cos t − 1) / cos t for t set by n; a larger n gives a smaller t.
double highpass_alpha(double n) {
  const double t = 4.442212012175967 / n;
  return ((std::sin(t) + std::cos(t)) + (-1.0)) / std::cos(t);
}

TEST(EhlersFilters, FirstBarsAndTheRecurrences) {
  const std::vector<double> xs = {10.0, 12.0, 11.0, 13.0};
  // Super smoother: the first two closes, then the recurrence.
  const Coefs s = smoother_coefs(10.0);
  // Smoother: c1 times the mean of this close and the previous one, plus c2 times the previous
  // output, plus c3 times the output two back; the first two outputs are the closes 10 and 12.
  const double f3 = s.c3 * 10.0 + (s.c2 * 12.0 + s.c1 * ((11.0 + 12.0) * 0.5));
  const double f4 = s.c3 * 12.0 + (s.c2 * f3 + s.c1 * ((13.0 + 11.0) * 0.5));
  // Highpass 20: 0.0 twice, then the recurrence on the second difference.
  const double a = highpass_alpha(20.0);
  const double k = 1.0 - a;
  const double sq = (a * (-0.5) + 1.0) * (a * (-0.5) + 1.0);
  // Second difference 11 − 2·12 + 10 = −3, scaled by (1 − a/2)²; both earlier outputs are 0.
  const double h3 = ((k + k) * 0.0 + ((11.0 - (12.0 + 12.0)) + 10.0) * sq) - (k * k) * 0.0;
  // Here 13 − 2·11 + 12 = 3, with h3 as the previous output and 0 two back.
  const double h4 = ((k + k) * h3 + ((13.0 - (11.0 + 11.0)) + 12.0) * sq) - (k * k) * 0.0;
  // Decycler oscillator 10 / 20: zero while both decyclers give the close.
  const double a10 = highpass_alpha(10.0);
  const double k10 = 1.0 - a10;
  const double sq10 = (a10 * (-0.5) + 1.0) * (a10 * (-0.5) + 1.0);
  // The period-10 highpass on the same closes; the oscillator subtracts the period-20 decycler
  // from the period-10 one.
  const double g3 = ((k10 + k10) * 0.0 + ((11.0 - (12.0 + 12.0)) + 10.0) * sq10) - (k10 * k10) * 0.0;
  // Bandpass 20, 0.3.
  const double beta = std::cos(6.283185307179586 / 20.0);
  const double g = 1.0 / std::cos((12.566370614359172 * 0.3) / 20.0);
  // alpha = g − √(g² − 1), derived from the bandwidth 0.3 and the period 20.
  const double alpha = g - std::sqrt(g * g + (-1.0));
  // The bandpass works on the difference with the close two back, 11 − 10, and its first two
  // values are 0.
  const double b3 = (((1.0 + alpha) * beta) * 0.0 + (11.0 - 10.0) * ((1.0 - alpha) * 0.5)) - alpha * 0.0;
  const double b4 = (((1.0 + alpha) * beta) * b3 + (13.0 - 12.0) * ((1.0 - alpha) * 0.5)) - alpha * 0.0;
  // Roofing 10 / 48: the one-pole highpass, then the smoother.
  const double t = 6.283185307179586 / 48.0;
  const double ra = ((std::sin(t) + std::cos(t)) + (-1.0)) / std::cos(t);
  // One-pole highpass: the previous value 0 and the change 12 − 10 give hp2.
  const double hp2 = (1.0 - ra) * 0.0 + (12.0 - 10.0) * (-0.5 * ra + 1.0);
  const double hp3 = (1.0 - ra) * hp2 + (11.0 - 12.0) * (-0.5 * ra + 1.0);
  // The smoother over the highpass values: its output one back is hp2 and its output two back is
  // 0.
  const double r3 = s.c3 * 0.0 + (s.c2 * hp2 + s.c1 * ((hp3 + hp2) * 0.5));

  // Decycler is the close less the highpass of the same period, so each of its values is 11 − h3
  // or 13 − h4.
  const std::vector<Example> cases = {
      {{"SuperSmoother", {U(10)}}, xs, {10.0, 12.0, f3, f4}},
      {{"HighpassFilter", {U(20)}}, xs, {0.0, 0.0, h3, h4}},
      {{"Decycler", {U(20)}}, xs, {10.0, 12.0, 11.0 - h3, 13.0 - h4}},
      {{"DecyclerOscillator", {U(10), U(20)}}, {10.0, 12.0, 11.0},
       {0.0, 0.0, (11.0 - g3) - (11.0 - h3)}},
      {{"BandpassFilter", {U(20), F(0.3)}}, xs, {0.0, 0.0, b3, b4}},
      {{"RoofingFilter", {U(10), U(48)}}, {10.0, 12.0, 11.0}, {0.0, hp2, r3}},
  };
  for (const auto& c : cases) expect_values(c);
}

// Gamma 0 makes the stages the last four closes, so the value is an RSI of
// the last three changes; gamma 1 freezes them at the first close.
TEST(EhlersFilters, LaguerreRsiAtTheGammaLimits) {
  const std::vector<double> xs = {1.0, 2.0, 4.0, 3.0, 5.0, 5.0, 5.0, 5.0};
  // At gamma 0, after closes 1, 2, 4, 3 the changes +1, +2, −1 give 3 up against 1 down, so 100 ·
  // 3 / 4 = 75. Four equal stages give 50.
  const std::vector<Example> cases = {
      {{"LaguerreRsi", {F(0.0)}}, xs, {50.0, 100.0, 100.0, 75.0, 80.0, 200.0 / 3.0, 100.0, 50.0}},
      {{"LaguerreRsi", {F(1.0)}}, xs, {50.0, 50.0, 50.0, 50.0, 50.0, 50.0, 50.0, 50.0}},
      {{"LaguerreRsi", {F(0.5)}}, {7.0, 7.0, 7.0}, {50.0, 50.0, 50.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

// Coefficients that the parameters allow but that make the recurrence
// unstable are kept: the values grow until they overflow, then stay
// infinite or NaN (written as null).
TEST(EhlersFilters, UnstableCoefficientsRunAway) {
  for (const Built& b : std::vector<Built>{
           {"HighpassFilter", {U(1)}},
           {"Decycler", {U(1)}},
           {"DecyclerOscillator", {U(1), U(2)}},
           {"BandpassFilter", {U(3), F(0.4)}},
       }) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.name;
    // A recurrence that diverges has at most 2000 closes in which to overflow.
    const Values v = feed(**a, wavy(2000));
    std::size_t first_bad = v.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
      ASSERT_TRUE(v[i].has_value()) << b.name;
      // first_bad stays at v.size() until the first non-finite value has been found.
      if (!std::isfinite(*v[i]) && first_bad == v.size()) first_bad = i;
      // Every value after the first non-finite one must also be non-finite.
      if (first_bad < i) {
        EXPECT_FALSE(std::isfinite(*v[i])) << b.name << " close " << i + 1;
      }
    }
    EXPECT_LT(first_bad, v.size()) << b.name;
    // The blow-up takes more than ten closes, so the first values are still finite.
    EXPECT_GT(first_bad, 10U) << b.name;
  }
}

}  // namespace
}  // namespace velmor::indicators
