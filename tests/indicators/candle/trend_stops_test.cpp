#include "indicators/candle/trend_stops.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace trend_stops_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle at(double c) { return {0, c, c, c, c, 1.0}; }
Outputs stop(double v, double d) { return {{"value", v}, {"direction", d}}; }


std::vector<Step> steps(const Built& b, const std::vector<double>& closes) {
  Candles cs;
  for (double c : closes) cs.push_back(at(c));
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? run(**a, cs) : std::vector<Step>{};
}

TEST(Nrtr, ConstructionChecks) {
  const auto e = Error::invalid_parameter("NRTR percentage must be in (0, 100)");
  for (double pct : {0.0, -1.0, 100.0, 250.0, kNan, kInf}) expect_refused({{"Nrtr", {F(pct)}}, e});
  EXPECT_TRUE(make({"Nrtr", {F(99.9)}}));
  EXPECT_TRUE(make({"Nrtr", {F(1e-300)}}));
}

TEST(Nrtr, FirstValueAtWarmUpAndBadCandlesSkipped) {
  const WarmUpCase c{{"Nrtr", {F(2.0)}}, 1};
  expect_warm_up(c);
}

TEST(Nrtr, WorkedExamples) {
  const double k = 10.0 / 100.0;
  // 100 and 110 long; 98 falls below 99 and flips.
  const auto s = steps({"Nrtr", {F(10.0)}}, {100, 110, 98});
  EXPECT_TRUE(same_outputs(s[0].outputs, stop((1.0 - k) * 100.0, 1.0)));
  EXPECT_TRUE(same_outputs(s[1].outputs, stop((1.0 - k) * 110.0, 1.0)));
  EXPECT_EQ(s[1].value, 99.0);
  EXPECT_TRUE(same_outputs(s[2].outputs, stop(107.80000000000001, -1.0)));
  // A close exactly on the stop does not flip; the next one below does.
  const double on = (1.0 - k) * 100.0;
  const auto t = steps({"Nrtr", {F(10.0)}}, {100, on, 89});
  EXPECT_TRUE(same_outputs(t[1].outputs, stop(on, 1.0)));
  EXPECT_TRUE(same_outputs(t[2].outputs, stop((1.0 + k) * 89.0, -1.0)));
  // Short: the lowest close of the side, and back long above it.
  const auto u = steps({"Nrtr", {F(10.0)}}, {100, 89, 85, 93, 94});
  EXPECT_TRUE(same_outputs(u[2].outputs, stop((1.0 + k) * 85.0, -1.0)));
  EXPECT_TRUE(same_outputs(u[3].outputs, stop((1.0 + k) * 85.0, -1.0)));
  EXPECT_TRUE(same_outputs(u[4].outputs, stop((1.0 - k) * 94.0, 1.0)));
}

TEST(Nrtr, OneStepPerBar) {
  // Below zero every fresh stop is on the wrong side of its own close: each
  // bar still takes one branch, so the first bar is long and the second
  // flips once.
  const double k = 10.0 / 100.0;
  const auto s = steps({"Nrtr", {F(10.0)}}, {-10, -10, -10});
  EXPECT_TRUE(same_outputs(s[0].outputs, stop((1.0 - k) * -10.0, 1.0)));
  EXPECT_TRUE(same_outputs(s[1].outputs, stop((1.0 + k) * -10.0, -1.0)));
  EXPECT_TRUE(same_outputs(s[2].outputs, stop((1.0 - k) * -10.0, 1.0)));
}

TEST(ModifiedMaStop, PeriodChecksAndWarmUp) { expect_period_type("ModifiedMaStop", 14); }

TEST(ModifiedMaStop, WorkedExamples) {
  // n = 1: the average is the close; long first, the stop is the highest
  // close of the side, and a flip restarts at the current close.
  const auto s = steps({"ModifiedMaStop", {U(1)}}, {10, 12, 11, 9, 9, 9.5});
  EXPECT_TRUE(same_outputs(s[0].outputs, stop(10.0, 1.0)));
  EXPECT_TRUE(same_outputs(s[1].outputs, stop(12.0, 1.0)));
  EXPECT_TRUE(same_outputs(s[2].outputs, stop(11.0, -1.0)));
  EXPECT_TRUE(same_outputs(s[3].outputs, stop(9.0, -1.0)));
  EXPECT_TRUE(same_outputs(s[4].outputs, stop(9.0, -1.0)));  // on the stop: no flip
  EXPECT_TRUE(same_outputs(s[5].outputs, stop(9.5, 1.0)));
  // n = 3: the third close is below the seed mean, so short first; the
  // average then moves as ((n - 1) avg + close) / n.
  const auto t = steps({"ModifiedMaStop", {U(3)}}, {10, 12, 9, 11, 8});
  EXPECT_FALSE(t[1].value);
  const double a3 = (10.0 + 12.0 + 9.0) / 3.0;
  EXPECT_TRUE(same_outputs(t[2].outputs, stop(a3, -1.0)));
  const double a4 = ((3.0 - 1.0) * a3 + 11.0) / 3.0;
  EXPECT_TRUE(same_outputs(t[3].outputs, stop(a4, 1.0)));  // 11 closes above min(a3, a4)
  const double a5 = ((3.0 - 1.0) * a4 + 8.0) / 3.0;
  EXPECT_TRUE(same_outputs(t[4].outputs, stop(a5, -1.0)));  // the ratcheted a4 is above 8
}

}  // namespace
}  // namespace velmor::indicators
