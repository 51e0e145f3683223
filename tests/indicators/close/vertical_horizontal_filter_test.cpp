#include "indicators/close/vertical_horizontal_filter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace vertical_horizontal_filter_test {

TEST(VerticalHorizontalFilter, RangeOverPathLength) {
  const auto vhf = [](std::uint64_t n) -> testing::Built { return {"VerticalHorizontalFilter", {testing::U(n)}}; };
  const std::vector<testing::Example> cases = {
      // No change and no range.
      {vhf(2), {4, 4, 4, 4}, {{}, {}, 0.0, 0.0}},
      // The change window fills one close after the closes window.
      {vhf(3), {1, 3, 2, 5, 4}, {{}, {}, {}, (5.0 - 2.0) / 6.0, (5.0 - 2.0) / 5.0}},
      {vhf(1), {1, 3, 3}, {{}, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.built.params[0].count);
    testing::expect_values(c);
  }
}

}  // namespace
}  // namespace velmor::indicators
