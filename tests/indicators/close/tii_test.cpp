#include "indicators/close/tii.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace tii_test {

TEST(Tii, ShareOfPositiveDeviations) {
  struct Case {
    const char* what;
    testing::Example example;
  };
  const auto tii = [](std::uint64_t p0, std::uint64_t p1) -> testing::Built {
    return {"Tii", {testing::U(p0), testing::U(p1)}};
  };
  // Tii(2, 3) over -a, a, -a, a, 0, 0, 0, 0, 1, 2, 3: deviations a, -a, a
  // overflow SD+; once the first a has left, SD+ is taken again from the
  // window (a) while SD- keeps its running bits.
  const double a = 1e308;
  const double d4 = 0.0 - a / 2.0;  // the average of a and 0 is a / 2
  const double minus4 = a - d4;
  const double minus5 = -a + minus4;
  const double minus7 = d4 + minus5;
  const std::vector<Case> cases = {
      {"an overflowing sum",
       {tii(2, 3),
        {-a, a, -a, a, 0, 0, 0, 0, 1, 2, 3},
        {{}, {}, {}, testing::kNan, (a * 100.0) / (minus4 + a), std::min((a * 100.0) / (minus5 + a), 100.0),
         (0.0 * 100.0) / (minus5 + 0.0), minus7 + 0.0 <= 0.0 ? 50.0 : (0.0 * 100.0) / (minus7 + 0.0), 100.0, 100.0,
         100.0}}},
      {"constant closes", {tii(3, 2), {5, 5, 5, 5, 5}, {{}, {}, {}, 50.0, 50.0}}},
      {"rising by one, deviations of 0.5", {tii(2, 3), {1, 2, 3, 4, 5}, {{}, {}, {}, 100.0, 100.0}}},
      {"a one-bar average never deviates", {tii(1, 2), {1, 9, 2, 7}, {{}, 50.0, 50.0, 50.0}}},
      {"falling", {tii(2, 2), {5, 4, 3}, {{}, {}, 0.0}}},
      // Deviations 1, -0.5, then 0 as the 1 leaves.
      {"mixed", {tii(2, 2), {1, 3, 2, 2}, {{}, {}, (1.0 * 100.0) / 1.5, 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::expect_values(c.example);
  }
}

TEST(Tii, SumsAreRunningSums) {
  auto t = Tii::create(2, 2);
  ASSERT_TRUE(t);
  for (double x : {1.0, 3.0, 2.0, 2.0}) t->update(x);
  EXPECT_EQ(t->positive_sum(), 0.0);
  EXPECT_EQ(t->negative_sum(), 0.5);
  EXPECT_EQ(t->last_value(), 0.0);
}

}  // namespace
}  // namespace velmor::indicators
