/*
 * Checks warm-up lengths, constructor refusals and worked values for the six look-back momentum
 * types and for DisparityIndex, Dpo, Tii, VerticalHorizontalFilter and PolarizedFractalEfficiency,
 * each built by name through the close fixture. Each test fills a table of cases and passes every
 * row to a single fixture check, so a new case needs only a new row.
 */
#include "indicators/close/momentum.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/close/disparity_index.hpp"
#include "indicators/close/dpo.hpp"
#include "indicators/close/polarized_fractal_efficiency.hpp"
#include "indicators/close/tii.hpp"
#include "indicators/close/vertical_horizontal_filter.hpp"

namespace velmor::indicators {
namespace momentum_test {

using namespace testing;
using core::IndicatorError;

// These six types share one warm-up rule and one pair of refusals, so loops add their cases
// instead of separate rows.
const std::vector<const char*> kLookBack = {"Mom", "Roc", "Rocp", "Rocr", "Rocr100", "LogReturn"};

TEST(Momentum, DeclaredWarmUps) {
  std::vector<WarmUpCase> cases = {
      {{"DisparityIndex", {U(14)}}, 14},
      {{"Dpo", {U(1)}}, 2},
      {{"Dpo", {U(2)}}, 3},
      {{"Dpo", {U(3)}}, 3},
      {{"Dpo", {U(20)}}, 20},
      {{"Tii", {U(30), U(60)}}, 89},
      {{"Tii", {U(30), U(kHuge)}}, kHuge},  // saturates
      {{"VerticalHorizontalFilter", {U(28)}}, 29},
      {{"PolarizedFractalEfficiency", {U(10), U(5)}}, 15},
  };
  // A look-back of n needs the close n bars back, so the first value comes on bar n + 1; Mom(1)
  // gives nothing on bar 1 in the worked examples.
  for (const char* name : kLookBack) cases.push_back({{name, {U(kMax)}}, kMax + 1});
  for (const auto& c : cases) expect_warm_up(c);
}

TEST(Momentum, ConstructorChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  // The rows show the order of checks. Tii(kMax + 1, 0) is refused as zero, so Tii tests both
  // periods for zero before it tests either for size. PolarizedFractalEfficiency(kMax + 1, 0) is
  // refused as max, so it finishes checking its first period before it looks at the second.
  std::vector<Refusal> cases = {
      {{"DisparityIndex", {U(0)}}, zero},
      {{"DisparityIndex", {U(kMax + 1)}}, max},
      {{"Dpo", {U(0)}}, zero},
      {{"Dpo", {U(kHuge)}}, max},
      {{"Tii", {U(kMax + 1), U(0)}}, zero},
      {{"Tii", {U(0), U(1)}}, zero},
      {{"Tii", {U(kMax + 1), U(1)}}, max},
      {{"VerticalHorizontalFilter", {U(0)}}, zero},
      {{"VerticalHorizontalFilter", {U(kMax + 1)}}, max},
      {{"PolarizedFractalEfficiency", {U(0), U(kMax + 1)}}, zero},
      {{"PolarizedFractalEfficiency", {U(kMax + 1), U(0)}}, max},
      {{"PolarizedFractalEfficiency", {U(3), U(0)}}, zero},
      {{"PolarizedFractalEfficiency", {U(3), U(kMax + 1)}}, max},
  };
  for (const char* name : kLookBack) {
    cases.push_back({{name, {U(0)}}, zero});
    cases.push_back({{name, {U(kMax + 1)}}, max});
  }
  for (const auto& r : cases) expect_refused(r);

  // MAX_PERIOD itself passes; the deviation window of Tii is not bounded.
  for (const Built& b : std::vector<Built>{{"Dpo", {U(kMax)}},
                                           {"Tii", {U(kMax), U(kHuge)}},
                                           {"PolarizedFractalEfficiency", {U(kMax), U(kMax)}}})
    EXPECT_TRUE(make(b)) << b.name;
}

TEST(Momentum, WorkedExamples) {
  // For period 1 on 5, 7, 4, Roc gives (7 - 5) / 5 * 100 = 40. LogReturn(2) on 2, 3, 0, 8 never
  // enters the 0, so 8 is compared with 2. DisparityIndex(2) on 1, -1, 5 averages -1 and 5 to 2
  // and gives (5 - 2) * 100 / 2 = 150.
  const std::vector<Example> cases = {
      {{"Mom", {U(1)}}, {5, 7, 4}, {{}, 2.0, -3.0}},
      {{"Roc", {U(1)}}, {5, 7, 4}, {{}, 40.0, -42.857142857142854}},
      {{"Rocp", {U(1)}}, {5, 7, 4}, {{}, 2.0 / 5.0, -3.0 / 7.0}},
      {{"Rocr", {U(1)}}, {5, 7, 4}, {{}, 7.0 / 5.0, 4.0 / 7.0}},
      {{"Rocr100", {U(1)}}, {5, 7, 4}, {{}, 7.0 / 5.0 * 100.0, 4.0 / 7.0 * 100.0}},
      {{"LogReturn", {U(1)}}, {5, 7, 4}, {{}, std::log(7.0 / 5.0), std::log(4.0 / 7.0)}},
      {{"Mom", {U(2)}}, {1, 2, 4, 8}, {{}, {}, 3.0, 6.0}},
      // A zero close n bars back gives exactly 0.
      {{"Mom", {U(1)}}, {0, 5, -2}, {{}, 5.0, -7.0}},
      {{"Roc", {U(1)}}, {0, 5, -2}, {{}, 0.0, (-2.0 - 5.0) / 5.0 * 100.0}},
      {{"Rocp", {U(1)}}, {0, 5}, {{}, 0.0}},
      {{"Rocr", {U(1)}}, {-0.0, 5}, {{}, 0.0}},
      {{"Rocr100", {U(1)}}, {0, 5}, {{}, 0.0}},
      // LogReturn refuses closes that are not positive and keeps its window.
      {{"LogReturn", {U(1)}}, {2, 0, -1, 4}, {{}, {}, {}, std::log(4.0 / 2.0)}},
      {{"LogReturn", {U(2)}}, {2, 3, 0, 8}, {{}, {}, {}, std::log(8.0 / 2.0)}},
      // DisparityIndex: a zero average gives 0.
      {{"DisparityIndex", {U(2)}}, {1, -1, 5}, {{}, 0.0, ((5.0 - 2.0) * 100.0) / 2.0}},
      {{"DisparityIndex", {U(2)}}, {2, 4}, {{}, ((4.0 - 3.0) * 100.0) / 3.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

}  // namespace
}  // namespace velmor::indicators
