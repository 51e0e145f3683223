#include "indicators/trima.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace {

using Values = std::vector<std::optional<double>>;

Values run(std::uint64_t n, const std::vector<double>& xs) {
  auto t = *Trima::create(n);
  Values out;
  for (double x : xs) out.push_back(t.update(x));
  return out;
}

TEST(Trima, ConstructorChecks) {
  EXPECT_EQ(Trima::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(Trima::create(16777217).error(), core::IndicatorError::max_period());
  EXPECT_TRUE(Trima::create(16777216));
}

TEST(Trima, AverageOfAverages) {
  // Period 1: rings of 1 and 1.
  EXPECT_EQ(run(1, {3.0, -2.0, 0.5}), (Values{3.0, -2.0, 0.5}));
  // Period 2: rings of 1 and 2, first value at the second close.
  EXPECT_EQ(run(2, {1.0, 3.0, 8.0}), (Values{std::nullopt, 2.0, 5.5}));
  // Period 4: rings of 2 and 3: inner means 1.5, 2.5, 3.5, 4.5.
  EXPECT_EQ(run(4, {1, 2, 3, 4, 5}), (Values{std::nullopt, std::nullopt, std::nullopt, 2.5, 3.5}));
  // Period 5: rings of 3 and 3: inner means 2, 3, 4; first value at the 5th close.
  EXPECT_EQ(run(5, {1, 2, 3, 4, 5, 6}),
            (Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3.0, 4.0}));
}

TEST(Trima, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto clean = run(3, {1.0, 4.0, 0.5, 2.25, 7.0});
  auto dirty = run(3, {1.0, nan, 4.0, 0.5, nan, 2.25, 7.0});
  EXPECT_EQ((Values{dirty[0], dirty[2], dirty[3], dirty[5], dirty[6]}), clean);
}

}  // namespace
}  // namespace velmor::indicators
