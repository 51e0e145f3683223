/*
 * Tests the Ehlers oscillators, each built by name and parameters through the close fixture. The
 * tests cover declared warm-ups, which error each bad parameter set gives first, hand-worked
 * values on short series, a bounded Fisher value on a long rise, and the first values of the
 * sinewave and universal oscillator. Each test fills a case list and hands every entry to a
 * fixture helper, which builds the indicator, feeds the closes and compares. Expected numbers are
 * written with their operand order and fma calls spelled out.
 */
#include "indicators/close/ehlers_oscillators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace ehlers_oscillators_test {

using namespace testing;
using core::IndicatorError;

// The second number is the declared warm-up. Most equal their period, but CyberneticCycle declares
// 1 even at kMax, UniversalOscillator declares 3, and EvenBetterSinewave declares 3 whatever its
// two periods.
TEST(EhlersOscillators, DeclaredWarmUps) {
  const std::vector<WarmUpCase> cases = {
      {{"CyberneticCycle", {U(kMax)}}, 1},
      {{"CenterOfGravity", {U(kMax)}}, kMax},
      {{"CorrelationTrendIndicator", {U(7)}}, 7},
      {{"EhlersStochastic", {U(kMax)}}, kMax},
      {{"EvenBetterSinewave", {U(40), U(kMax)}}, 3},
      {{"FisherTransform", {U(9)}}, 9},
      {{"InverseFisherTransform", {F(1.0)}}, 1},
      {{"UniversalOscillator", {U(kMax)}}, 3},
  };
  for (const auto& c : cases) expect_warm_up(c);
}

// EvenBetterSinewave shows the order of checks: a zero period in either slot wins over kMax + 1 in
// the other. CTI refuses 0 and 1 with its own message, not period_zero. The inverse Fisher scale
// is refused for zero, negative zero, negative values, NaN and infinity alike.
TEST(EhlersOscillators, ConstructorChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const IndicatorError scale = IndicatorError::invalid_period("scale must be a positive finite number");
  const IndicatorError cti = IndicatorError::invalid_period("CTI needs period >= 2");
  const std::vector<Refusal> cases = {
      {{"CyberneticCycle", {U(0)}}, zero},
      {{"CyberneticCycle", {U(kMax + 1)}}, max},
      {{"UniversalOscillator", {U(0)}}, zero},
      {{"UniversalOscillator", {U(kMax + 1)}}, max},
      {{"InverseFisherTransform", {F(0.0)}}, scale},
      {{"InverseFisherTransform", {F(-0.0)}}, scale},
      {{"InverseFisherTransform", {F(-2.0)}}, scale},
      {{"InverseFisherTransform", {F(kNan)}}, scale},
      {{"InverseFisherTransform", {F(kInf)}}, scale},
      {{"CenterOfGravity", {U(0)}}, zero},
      {{"CenterOfGravity", {U(kMax + 1)}}, max},
      {{"EhlersStochastic", {U(0)}}, zero},
      {{"EhlersStochastic", {U(kMax + 1)}}, max},
      {{"CorrelationTrendIndicator", {U(0)}}, cti},
      {{"CorrelationTrendIndicator", {U(1)}}, cti},
      {{"CorrelationTrendIndicator", {U(kMax + 1)}}, max},
      {{"EvenBetterSinewave", {U(0), U(kMax + 1)}}, zero},
      {{"EvenBetterSinewave", {U(kMax + 1), U(0)}}, zero},
      {{"EvenBetterSinewave", {U(5), U(kMax + 1)}}, max},
      {{"FisherTransform", {U(0)}}, zero},
      {{"FisherTransform", {U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
  // The smallest positive subnormal scale is accepted. EvenBetterSinewave accepts a first period
  // of kHuge when the second is kMax.
  EXPECT_TRUE(make({"InverseFisherTransform", {F(5e-324)}}));
  EXPECT_TRUE(make({"EvenBetterSinewave", {U(kHuge), U(kMax)}}));
}

TEST(EhlersOscillators, WorkedExamples) {
  // Cybernetic cycle, n = 3 (alpha 0.5): a quarter of the second difference
  // on the first two bars, then the highpass of the smoothed closes.
  const double cc3 = (1.0 * 2.0 + (8.0 + (10.0 - (12.0 + 12.0))) * 0.5625) - 0.25 * 0.0;
  // This is the 1-2-2-1 smoothing of closes 16, 10, 12, 8 (newest first): 16 + 2*10 + 2*12 + 8 =
  // 68, over 6.
  const double s4 = (8.0 + ((12.0 + 12.0) + ((10.0 + 10.0) + 16.0))) / 6.0;
  // With alpha 0.5, the coefficients are (1 - alpha/2)^2 = 0.5625, 2(1 - alpha) = 1.0 on the
  // previous value, and (1 - alpha)^2 = 0.25 on the value two bars back (2.0).
  const double cc4 = (1.0 * cc3 + (12.0 + (s4 - (10.0 + 10.0))) * 0.5625) - 0.25 * 2.0;
  // Fisher transform, n = 3, on a rising series.
  const double v3 = std::fma(1.0, 0.33, 0.0 * 0.67);
  // The Fisher value is 0.5 ln((1 + v)/(1 - v)) plus half the previous Fisher value, which is 0 on
  // the first bar.
  const double f3 = std::fma(std::log((v3 + 1.0) / (1.0 - v3)), 0.5, 0.0);
  const double v4 = std::fma(1.0, 0.33, v3 * 0.67);
  const double f4 = std::fma(std::log((v4 + 1.0) / (1.0 - v4)), 0.5, f3 * 0.5);
  // The close 2 sits at the low of the window 3, 4, 2, so (2 - 2)/(4 - 2) = 0 maps to 2*0 - 1 = -1
  // before smoothing.
  const double v5 = std::fma(std::fma((2.0 - 2.0) / (4.0 - 2.0), 2.0, -1.0), 0.33, v4 * 0.67);
  const double f5 = std::fma(std::log((v5 + 1.0) / (1.0 - v5)), 0.5, f4 * 0.5);
  const Opt none;
  // For CenterOfGravity, bar 3 over closes 1, 2, 3 gives a weighted sum 3*1 + 2*2 + 1*3 = 10 over
  // a plain sum 6, so the value is 2 - 10/6. Flat input gives 0 for CTI, Fisher and the
  // stochastic. The inverse Fisher example matches tanh(0.5 * close), saturating to ±1 at ±1e6.
  const std::vector<Example> cases = {
      {{"CyberneticCycle", {U(3)}}, {8.0, 12.0, 10.0, 16.0}, {0.0, 2.0, cc3, cc4}},
      // Weights 1, 2, 3 from the newest; a sum within EPS of zero gives 0.0.
      {{"CenterOfGravity", {U(3)}},
       {1.0, 2.0, 3.0, 4.0, -1.0, 0.0, 1.0, 2.0, 1e-17, 2e-17, -1e-17},
       {none, none, 2.0 - 10.0 / 6.0, 2.0 - 16.0 / 9.0, 2.0 - 16.0 / 6.0, 2.0 - 10.0 / 3.0, 0.0, 2.0 - 4.0 / 3.0,
        2.0 - ((1e-17 + 4.0) + 3.0) / ((1e-17 + 2.0) + 1.0), 2.0 - ((2e-17 + 2e-17) + 6.0) / ((2e-17 + 1e-17) + 2.0),
        0.0}},
      {{"CorrelationTrendIndicator", {U(3)}}, {1.0, 2.0, 3.0}, {none, none, 1.0}},
      {{"CorrelationTrendIndicator", {U(3)}}, {3.0, 2.0, 1.0}, {none, none, -1.0}},
      {{"CorrelationTrendIndicator", {U(3)}},
       {100.0, 100.0, 100.0},
       {none, none, 0.0}},
      {{"CorrelationTrendIndicator", {U(5)}},
       {-3.0, -1.0, 1.0, 3.0, 5.0},
       {none, none, none, none, 1.0}},
      {{"CorrelationTrendIndicator", {U(5)}},
       {5.0, 3.0, 1.0, -1.0, -3.0},
       {none, none, none, none, -1.0}},
      {{"FisherTransform", {U(3)}}, {1.0, 2.0, 3.0, 4.0, 2.0}, {none, none, f3, f4, f5}},
      {{"FisherTransform", {U(2)}}, {5.0, 5.0, 5.0}, {none, 0.0, 0.0}},
      {{"EhlersStochastic", {U(2)}}, {7.0, 7.0, 7.0}, {none, 0.0, 0.0}},
      {{"InverseFisherTransform", {F(0.5)}},
       {0.0, 2.0, 1e6, -1e6},
       {0.0, std::tanh(1.0), 1.0, -1.0}},
  };
  // Each example feeds its closes in order and checks the value, or its absence, on every bar.
  for (const auto& c : cases) expect_values(c);
}

// The Fisher value stays finite on an endless rise: the smoothed position
// is held at 0.999.
TEST(EhlersOscillators, FisherClampKeepsTheLogFinite) {
  auto a = make({"FisherTransform", {U(5)}});
  ASSERT_TRUE(a);
  std::vector<double> rise;
  for (int i = 0; i < 200; ++i) rise.push_back(100.0 + i);
  const Values v = feed(**a, rise);
  // Each Fisher value adds half the previous one, so with the position clamped at 0.999 the
  // recurrence f = top + f/2 can reach at most 2 * top.
  const double top = std::fma(std::log((0.999 + 1.0) / (1.0 - 0.999)), 0.5, 0.0);
  // Period 5 gives its first value on the fifth close, index 4.
  for (std::size_t i = 4; i < v.size(); ++i) {
    ASSERT_TRUE(v[i] && std::isfinite(*v[i]));
    EXPECT_LE(*v[i], 2.0 * top);
  }
}

TEST(EhlersOscillators, SinewaveAndUniversalOscillatorStartOnTheThirdBar) {
  // Even better sinewave 40 / 10.
  const double t = 6.283185307179586 / 40.0;
  const double a1 = (1.0 - std::sin(t)) / std::cos(t);
  // The gain (1 + a1)/2 scales the close difference in the highpass.
  const double gain = (1.0 + a1) * 0.5;
  // The highpass starts on bar 2 from the change 12 - 10, with a previous highpass of 0.
  const double hp2 = a1 * 0.0 + (12.0 - 10.0) * gain;
  const double hp3 = a1 * hp2 + (11.0 - 12.0) * gain;
  // The filter argument for the second period, 10.
  const double st = 4.442882938158366 / 10.0;
  const double e = std::exp(-st);
  const double c2 = std::cos(st) * (e + e);
  const double c3 = (-e) * e;
  // c1 is chosen so that c1 + c2 + c3 = 1.
  const double c1 = (1.0 - c2) - c3;
  const double f = c3 * 0.0 + (c2 * hp2 + c1 * ((hp3 + hp2) * 0.5));
  // Power and wave average three terms, with a leading 0 for the missing earlier bar. The value is
  // wave / sqrt(pwr).
  const double pwr = ((0.0 * 0.0) + ((hp2 * hp2) + (f * f))) / 3.0;
  const double wave = (0.0 + (f + hp2)) / 3.0;
  // Universal oscillator 20: the first value is the sign of the first
  // smoothed change; a change that overflows repeats the last value.
  const double peak = 1.0 * 0.991;
  const Opt none;
  // In the second universal case, the overflowed change lands on the third bar with no earlier
  // value to repeat, so that bar gives nothing. Constant closes give 0 on both oscillators.
  const std::vector<Example> cases = {
      {{"EvenBetterSinewave", {U(40), U(10)}},
       {10.0, 12.0, 11.0},
       {none, none, wave / std::sqrt(pwr)}},
      {{"EvenBetterSinewave", {U(40), U(10)}}, {5.0, 5.0, 5.0, 5.0}, {none, none, 0.0, 0.0}},
      {{"UniversalOscillator", {U(20)}},
       {0.0, -1e308, 2.0, 1e308, 2.5},
       {none, none, 1.0, 1.0, 0.25 / peak}},
      {{"UniversalOscillator", {U(20)}}, {-1e308, 0.0, 1e308, 1.0}, {none, none, none, 1.0}},
      {{"UniversalOscillator", {U(20)}}, {3.0, 3.0, 3.0, 3.0}, {none, none, 0.0, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

}  // namespace
}  // namespace velmor::indicators
