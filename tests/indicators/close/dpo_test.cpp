#include "indicators/close/dpo.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace dpo_test {

TEST(Dpo, ShiftedCloseLessTheAverage) {
  const auto dpo = [](std::uint64_t n) -> testing::Built { return {"Dpo", {testing::U(n)}}; };
  const std::vector<testing::Example> cases = {
      // n = 1: the previous close less the current one.
      {dpo(1), {3, 5, 2}, {{}, 3.0 - 5.0, 5.0 - 2.0}},
      // n = 2: the close two bars back less the mean of the last two.
      {dpo(2), {1, 2, 4, 7}, {{}, {}, 1.0 - 6.0 / 2.0, 2.0 - 11.0 / 2.0}},
      // n = 3: shift 2, width 3.
      {dpo(3), {1, 2, 4, 7}, {{}, {}, 1.0 - 7.0 / 3.0, 2.0 - 13.0 / 3.0}},
  };
  for (const auto& c : cases) testing::expect_values(c);
}

TEST(Dpo, PeriodTwentyShiftsByEleven) {
  auto d = Dpo::create(20);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->shift(), 11u);
  EXPECT_EQ(d->warm_up(), 20u);
  for (int k = 1; k <= 60; ++k) {
    const auto v = d->update(static_cast<double>(k));
    if (k < 20) {
      EXPECT_FALSE(v) << k;
    } else {
      // (k - 11) less the mean of k - 19 .. k.
      EXPECT_EQ(v, -1.5) << k;
    }
  }
}

TEST(Dpo, RunningSumIsRebuiltEveryNCloses) {
  const std::uint64_t n = 4;
  auto d = Dpo::create(n);
  ASSERT_TRUE(d);
  const std::vector<double> xs = testing::wavy(41);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    d->update(xs[i]);
    if ((i + 1) % n != 0) continue;
    double s = -0.0;
    for (std::size_t k = i + 1 - n; k <= i; ++k) s += xs[k];
    EXPECT_EQ(d->running_sum(), s) << "close " << i + 1;
  }
}

}  // namespace
}  // namespace velmor::indicators
