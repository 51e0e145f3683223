#include "indicators/close/vertical_horizontal_filter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace {

using testing::Values;

TEST(VerticalHorizontalFilter, RangeOverPathLength) {
  struct Case {
    std::uint64_t n;
    std::vector<double> closes;
    Values want;
  };
  const std::vector<Case> cases = {
      // No change and no range.
      {2, {4, 4, 4, 4}, {{}, {}, 0.0, 0.0}},
      // The change window fills one close after the closes window.
      {3, {1, 3, 2, 5, 4}, {{}, {}, {}, (5.0 - 2.0) / 6.0, (5.0 - 2.0) / 5.0}},
      {1, {1, 3, 3}, {{}, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    auto v = VerticalHorizontalFilter::create(c.n);
    ASSERT_TRUE(v);
    for (std::size_t i = 0; i < c.closes.size(); ++i)
      EXPECT_TRUE(testing::same(v->update(c.closes[i]), c.want[i])) << "n " << c.n << " close " << i + 1;
  }
}

}  // namespace
}  // namespace velmor::indicators
