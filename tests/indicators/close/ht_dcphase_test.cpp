#include "indicators/close/ht_dcphase.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace ht_dcphase_test {

using namespace testing;

TEST(HtDcPhase, DeclaredWarmUp) {
  for (const Built& b : std::vector<Built>{{"HtDcPhase", {}}, {"SineWave", {}}}) {
    expect_warm_up({b, 50});
  }
}

// Zero closes: both sums are zero, so the phase is 180 plus 360 over the
// smoothed period (the dominant cycle study's value).
TEST(HtDcPhase, ZeroClosesGiveTheFallbackPhase) {
  auto cycle = make({"HilbertDominantCycle", {}});
  ASSERT_TRUE(cycle);
  const Values periods = feed(**cycle, std::vector<double>(50, 0.0));
  ASSERT_TRUE(periods[49]);
  const double sp = *periods[49];
  double phase = (360.0 / sp) + 180.0;
  if (phase > 315.0) phase = phase + (-360.0);
  Values want(50);
  want[49] = phase;
  expect_values({{"HtDcPhase", {}}, std::vector<double>(50, 0.0), want});
  want[49] = std::sin(phase * 0.017453292519943295);
  expect_values({{"SineWave", {}}, std::vector<double>(50, 0.0), want});
}

// The phase of a pure cycle advances by about 360 / length a bar; the sine
// wave is the sine of the phase.
TEST(HtDcPhase, PhaseFollowsTheCycle) {
  const double len = 20.0;
  std::vector<double> xs;
  for (int i = 0; i < 300; ++i) xs.push_back(100.0 + 10.0 * std::sin(6.283185307179586 * i / len));
  auto p = make({"HtDcPhase", {}});
  auto s = make({"SineWave", {}});
  ASSERT_TRUE(p && s);
  const Values ph = feed(**p, xs);
  const Values sw = feed(**s, xs);
  int steady = 0;
  for (std::size_t i = 100; i < xs.size(); ++i) {
    ASSERT_TRUE(ph[i] && sw[i]);
    EXPECT_EQ(*sw[i], std::sin(*ph[i] * 0.017453292519943295));
    EXPECT_GE(*ph[i], -45.0);
    EXPECT_LE(*ph[i], 315.0);
    double step = *ph[i] - *ph[i - 1];
    if (step < 0.0) step += 360.0;
    steady += std::fabs(step - 18.0) < 6.0;
  }
  EXPECT_GT(steady, 150);
}

}  // namespace
}  // namespace velmor::indicators
