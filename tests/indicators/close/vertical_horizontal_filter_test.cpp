#include "indicators/close/vertical_horizontal_filter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace vertical_horizontal_filter_test {

using namespace testing;

Built vhf(std::uint64_t n) { return {"VerticalHorizontalFilter", {U(n)}}; }

TEST(VerticalHorizontalFilter, RangeOverPathLength) {
  // Over 0, b, -b, 0 with n = 2 the change inf makes the sum inf.
  const double b = 1.7e308;
  const std::vector<Example> cases = {
      // No change and no range.
      {vhf(2), {4, 4, 4, 4}, {{}, {}, 0.0, 0.0}},
      // The change window fills one close after the closes window.
      {vhf(3), {1, 3, 2, 5, 4}, {{}, {}, {}, (5.0 - 2.0) / 6.0, (5.0 - 2.0) / 5.0}},
      {vhf(1), {1, 3, 3}, {{}, 0.0, 0.0}},
      {vhf(2), {0, b, -b, 0}, {{}, {}, kNan, (0.0 - -b) / kInf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.built.params[0].count);
    expect_values(c);
  }
}

// Closes 0, x, 0, 1, 2, 3, ...: with x = 1e308 the two changes overflow the
// sum, and the recount that makes it finite holds 1e308 and swallows the
// change of 1 beside it; the recount one window later gives the window's
// sum again, as over the twin with x = 0.5.
std::vector<double> up_from_zero(double x) {
  std::vector<double> xs{0.0, x, 0.0};
  for (int i = 1; i <= 40; ++i) xs.push_back(i);
  return xs;
}

std::vector<double> spiked(std::vector<double> xs, std::size_t k, double x) {
  xs[k] = x;
  return xs;
}

TEST(VerticalHorizontalFilter, RecoversTheWindowsValuesAfterAnOverflow) {
  const std::vector<double> walk = wavy(300);
  const std::vector<Twin> cases = {
      {vhf(2), flat_candles(up_from_zero(1e308)), flat_candles(up_from_zero(0.5)), settled(1, 2)},
      {vhf(14), flat_candles(spiked(walk, 50, 1.7e308)), flat_candles(walk), settled(50, 14)},
  };
  for (const auto& c : cases) expect_twin(c);
}

}  // namespace vertical_horizontal_filter_test
}  // namespace velmor::indicators
