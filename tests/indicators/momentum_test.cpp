/*
 * Table-driven tests for the momentum family. family pairs each builder with several parameter
 * sets, and the close_fixture helpers check each entry for the first value landing exactly at
 * warm-up and for skipped non-finite closes. Further tables pin declared warm-ups, the error each
 * constructor reports first when several parameters are bad, and worked values for zero and
 * non-positive closes. Every builder is named by a string so that failures identify the type.
 */
#include "indicators/momentum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "close_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;
using core::IndicatorError;

// Binds a display name to a builder so one look-back type can be instantiated with several
// periods.
struct Type {
  const char* name;
  Builder build;
};
// The six look-back types share one test pattern: period 1 and 9 in family, warm-up kMax + 1 at
// kMax, and refusal of 0 and kMax + 1.
const std::vector<Type> kLookBack = {{"Mom", &build_mom},       {"Roc", &build_roc},
                                     {"Rocp", &build_rocp},     {"Rocr", &build_rocr},
                                     {"Rocr100", &build_rocr100}, {"LogReturn", &build_log_return}};

// Dpo is listed with periods 1, 2, 3 and 20 because its warm-up does not track the period:
// DeclaredWarmUps expects 2, 3, 3 and 20.
std::vector<Built> family() {
  std::vector<Built> f;
  for (const auto& t : kLookBack) {
    f.push_back({t.name, t.build, {U(1)}});
    f.push_back({t.name, t.build, {U(9)}});
  }
  // Two-parameter types (Tii, PolarizedFractalEfficiency) get both an all-ones case and a larger
  // mixed one.
  const std::vector<Built> rest = {
      {"DisparityIndex", &build_disparity_index, {U(1)}},
      {"DisparityIndex", &build_disparity_index, {U(12)}},
      {"Dpo", &build_dpo, {U(1)}},
      {"Dpo", &build_dpo, {U(2)}},
      {"Dpo", &build_dpo, {U(3)}},
      {"Dpo", &build_dpo, {U(20)}},
      {"Tii", &build_tii, {U(1), U(1)}},
      {"Tii", &build_tii, {U(7), U(5)}},
      {"VerticalHorizontalFilter", &build_vertical_horizontal_filter, {U(1)}},
      {"VerticalHorizontalFilter", &build_vertical_horizontal_filter, {U(10)}},
      {"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency, {U(1), U(1)}},
      {"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency, {U(10), U(5)}},
  };
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

TEST(Momentum, FirstValueComesExactlyAtTheWarmUp) {
  for (const auto& b : family()) expect_first_value_at_warm_up(b);
}

TEST(Momentum, NonFiniteClosesChangeNothing) {
  for (const auto& b : family()) expect_non_finite_skipped(b);
}

TEST(Momentum, DeclaredWarmUps) {
  // Tii with (30, 60) expects 89, and with kHuge as the second parameter it expects kHuge itself
  // rather than a wrapped sum.
  std::vector<WarmUpCase> cases = {
      {{"DisparityIndex", &build_disparity_index, {U(14)}}, 14},
      {{"Dpo", &build_dpo, {U(1)}}, 2},
      {{"Dpo", &build_dpo, {U(2)}}, 3},
      {{"Dpo", &build_dpo, {U(3)}}, 3},
      {{"Dpo", &build_dpo, {U(20)}}, 20},
      {{"Tii", &build_tii, {U(30), U(60)}}, 89},
      {{"Tii", &build_tii, {U(30), U(kHuge)}}, kHuge},  // saturates
      {{"VerticalHorizontalFilter", &build_vertical_horizontal_filter, {U(28)}}, 29},
      {{"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency, {U(10), U(5)}}, 15},
  };
  // Each look-back type needs the close n bars back, so its first value comes one bar after the
  // period: kMax gives kMax + 1.
  for (const auto& t : kLookBack) cases.push_back({{t.name, t.build, {U(kMax)}}, kMax + 1});
  for (const auto& c : cases) expect_warm_up(c);
}

TEST(Momentum, ConstructorChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  // For Tii a zero in either parameter beats the first parameter's max error, so both zero checks
  // run first. For PolarizedFractalEfficiency the checks run per parameter in turn: (0, kMax + 1)
  // reports zero, and (kMax + 1, 0) reports max.
  std::vector<Refusal> cases = {
      {{"DisparityIndex", &build_disparity_index, {U(0)}}, zero},
      {{"DisparityIndex", &build_disparity_index, {U(kMax + 1)}}, max},
      {{"Dpo", &build_dpo, {U(0)}}, zero},
      {{"Dpo", &build_dpo, {U(kHuge)}}, max},
      {{"Tii", &build_tii, {U(kMax + 1), U(0)}}, zero},
      {{"Tii", &build_tii, {U(0), U(1)}}, zero},
      {{"Tii", &build_tii, {U(kMax + 1), U(1)}}, max},
      {{"VerticalHorizontalFilter", &build_vertical_horizontal_filter, {U(0)}}, zero},
      {{"VerticalHorizontalFilter", &build_vertical_horizontal_filter, {U(kMax + 1)}}, max},
      {{"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency, {U(0), U(kMax + 1)}}, zero},
      {{"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency, {U(kMax + 1), U(0)}}, max},
      {{"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency, {U(3), U(0)}}, zero},
      {{"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency, {U(3), U(kMax + 1)}}, max},
  };
  for (const auto& t : kLookBack) {
    cases.push_back({{t.name, t.build, {U(0)}}, zero});
    cases.push_back({{t.name, t.build, {U(kMax + 1)}}, max});
  }
  // The loop below shows that kMax is inclusive, and that Tii's second parameter may be kHuge
  // without refusal.
  for (const auto& r : cases) expect_refused(r);

  // MAX_PERIOD itself passes; the deviation window of Tii is not bounded.
  for (const Built& b : std::vector<Built>{{"Dpo", &build_dpo, {U(kMax)}},
                                           {"Tii", &build_tii, {U(kMax), U(kHuge)}},
                                           {"PolarizedFractalEfficiency", &build_polarized_fractal_efficiency,
                                            {U(kMax), U(kMax)}}})
    EXPECT_TRUE(make(b)) << b.name;
}

TEST(Momentum, WorkedExamples) {
  // Roc from 5 to 7 is (7 - 5) / 5 * 100 = 40, and from 7 to 4 it is -3 / 7 * 100, about -42.857.
  const std::vector<Example> cases = {
      {{"Mom", &build_mom, {U(1)}}, {5, 7, 4}, {{}, 2.0, -3.0}},
      {{"Roc", &build_roc, {U(1)}}, {5, 7, 4}, {{}, 40.0, -42.857142857142854}},
      {{"Rocp", &build_rocp, {U(1)}}, {5, 7, 4}, {{}, 2.0 / 5.0, -3.0 / 7.0}},
      {{"Rocr", &build_rocr, {U(1)}}, {5, 7, 4}, {{}, 7.0 / 5.0, 4.0 / 7.0}},
      {{"Rocr100", &build_rocr100, {U(1)}}, {5, 7, 4}, {{}, 7.0 / 5.0 * 100.0, 4.0 / 7.0 * 100.0}},
      {{"LogReturn", &build_log_return, {U(1)}}, {5, 7, 4}, {{}, std::log(7.0 / 5.0), std::log(4.0 / 7.0)}},
      {{"Mom", &build_mom, {U(2)}}, {1, 2, 4, 8}, {{}, {}, 3.0, 6.0}},
      // A zero close n bars back gives exactly 0.
      {{"Mom", &build_mom, {U(1)}}, {0, 5, -2}, {{}, 5.0, -7.0}},
      {{"Roc", &build_roc, {U(1)}}, {0, 5, -2}, {{}, 0.0, (-2.0 - 5.0) / 5.0 * 100.0}},
      {{"Rocp", &build_rocp, {U(1)}}, {0, 5}, {{}, 0.0}},
      {{"Rocr", &build_rocr, {U(1)}}, {-0.0, 5}, {{}, 0.0}},
      {{"Rocr100", &build_rocr100, {U(1)}}, {0, 5}, {{}, 0.0}},
      // LogReturn refuses closes that are not positive and keeps its window.
      {{"LogReturn", &build_log_return, {U(1)}}, {2, 0, -1, 4}, {{}, {}, {}, std::log(4.0 / 2.0)}},
      {{"LogReturn", &build_log_return, {U(2)}}, {2, 3, 0, 8}, {{}, {}, {}, std::log(8.0 / 2.0)}},
      // DisparityIndex: a zero average gives 0.
      {{"DisparityIndex", &build_disparity_index, {U(2)}}, {1, -1, 5}, {{}, 0.0, ((5.0 - 2.0) * 100.0) / 2.0}},
      {{"DisparityIndex", &build_disparity_index, {U(2)}}, {2, 4}, {{}, ((4.0 - 3.0) * 100.0) / 3.0}},
  };
  // LogReturn skips non-positive closes, so with period 2 on (2, 3, 0, 8) the value compares 8
  // with 2, two accepted closes back. DisparityIndex on (1, -1, 5) averages 0 first, then averages
  // 2, giving (5 - 2) * 100 / 2 = 150.
  for (const auto& c : cases) expect_values(c);
}

}  // namespace
}  // namespace velmor::indicators
