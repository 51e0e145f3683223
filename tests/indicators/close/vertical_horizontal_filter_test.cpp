#include "indicators/close/vertical_horizontal_filter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace vertical_horizontal_filter_test {

TEST(VerticalHorizontalFilter, RangeOverPathLength) {
  const auto vhf = [](std::uint64_t n) -> testing::Built { return {"VerticalHorizontalFilter", {testing::U(n)}}; };
  // Over 0, b, -b, 0, 1, 2, 4, 5, 7, 8 with n = 2 the change inf makes the
  // sum inf; it is taken again from the window while it is not finite and
  // holds b + 1 = b there, so once b has left it stays one short.
  const double b = 1.7e308;
  const double s4 = (-0.0 + b) + 1.0;
  const double s5 = (s4 - b) + 1.0;
  const double s6 = (s5 - 1.0) + 2.0;
  const double s7 = (s6 - 1.0) + 1.0;
  const double s8 = (s7 - 2.0) + 2.0;
  const double s9 = (s8 - 1.0) + 1.0;
  const std::vector<testing::Example> cases = {
      // No change and no range.
      {vhf(2), {4, 4, 4, 4}, {{}, {}, 0.0, 0.0}},
      // The change window fills one close after the closes window.
      {vhf(3), {1, 3, 2, 5, 4}, {{}, {}, {}, (5.0 - 2.0) / 6.0, (5.0 - 2.0) / 5.0}},
      {vhf(1), {1, 3, 3}, {{}, 0.0, 0.0}},
      {vhf(2),
       {0, b, -b, 0, 1, 2, 4, 5, 7, 8},
       {{}, {}, testing::kNan, (0.0 - -b) / testing::kInf, (1.0 - 0.0) / s4, (2.0 - 1.0) / s5, (4.0 - 2.0) / s6,
        (5.0 - 4.0) / s7, (7.0 - 5.0) / s8, (8.0 - 7.0) / s9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.built.params[0].count);
    testing::expect_values(c);
  }
}

}  // namespace
}  // namespace velmor::indicators
