#include "indicators/close/reflex.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace reflex_test {

using namespace testing;
using core::IndicatorError;

TEST(Reflex, WindowWarmUpAndChecks) {
  expect_warm_up({{"Reflex", {U(20)}}, 21});
  expect_warm_up({{"Trendflex", {U(kMax)}}, kMax + 1});
  for (const char* name : {"Reflex", "Trendflex"}) {
    expect_refused({{name, {U(0)}}, IndicatorError::period_zero()});
    expect_refused({{name, {U(kMax + 1)}}, IndicatorError::max_period()});
  }
}

// n = 2: the smoother of period 1 passes the first two closes through; the
// first value normalises s by the root of ms = (0.04 s) s.
TEST(Reflex, FirstValues) {
  const double t = 4.442882938158366 / 1.0;
  const double a = std::exp(-t);
  const double c2 = std::cos(t) * (a + a);
  const double c3 = (-a) * a;
  const double c1 = (1.0 - c2) - c3;
  const double f3 = c3 * 1.0 + (c2 * 3.0 + c1 * ((2.0 + 3.0) * 0.5));
  const double slope = (1.0 - f3) / 2.0;
  double r = (0.0 + ((1.0 * slope + f3) - 3.0)) + ((2.0 * slope + f3) - 1.0);
  r = r / 2.0;
  double tf = (0.0 + (f3 - 3.0)) + (f3 - 1.0);
  tf = tf / 2.0;
  const auto first = [](double s) { return s / std::sqrt(0.0 * 0.96 + (0.04 * s) * s); };
  const std::vector<Example> cases = {
      {{"Reflex", {U(2)}}, {1.0, 3.0, 2.0}, {std::nullopt, std::nullopt, first(r)}},
      {{"Trendflex", {U(2)}}, {1.0, 3.0, 2.0}, {std::nullopt, std::nullopt, first(tf)}},
      // Every sum exactly zero keeps ms at 0: the value is 0.0.
      {{"Reflex", {U(2)}}, {0.0, 0.0, 0.0, 0.0}, {std::nullopt, std::nullopt, 0.0, 0.0}},
      {{"Trendflex", {U(1)}}, {0.0, -0.0, 0.0}, {std::nullopt, 0.0, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

}  // namespace
}  // namespace velmor::indicators
