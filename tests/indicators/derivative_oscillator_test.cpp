#include "indicators/derivative_oscillator.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "close_fixture.hpp"

namespace velmor::indicators {
namespace {

using testing::Values;

TEST(DerivativeOscillator, SmoothedRsiLessItsAverage) {
  // RSI(2) over 1, 2, 3, 2, 4: 100, 50, r5; averages of period 1 pass their
  // input through, so the value is the RSI less the mean of the last two.
  const double r5 = (1.25 * 100.0) / (0.25 + 1.25);
  struct Case {
    std::uint64_t p0, p1, p2, p3;
    std::vector<double> closes;
    Values want;
  };
  const std::vector<Case> cases = {
      {2, 1, 1, 2, {1, 2, 3, 2, 4}, {{}, {}, {}, 50.0 - 150.0 / 2.0, r5 - (r5 + 50.0) / 2.0}},
      {1, 1, 1, 1, {5, 6, 4, 4}, {{}, 0.0, 0.0, 0.0}},
      // Two-bar averages: the first seeds at the mean of 100 and 50.
      {2, 2, 1, 1, {1, 2, 3, 2, 4}, {{}, {}, {}, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    auto d = DerivativeOscillator::create(c.p0, c.p1, c.p2, c.p3);
    ASSERT_TRUE(d);
    for (std::size_t i = 0; i < c.closes.size(); ++i)
      EXPECT_TRUE(testing::same(d->update(c.closes[i]), c.want[i])) << "close " << i + 1;
  }
}

}  // namespace
}  // namespace velmor::indicators
