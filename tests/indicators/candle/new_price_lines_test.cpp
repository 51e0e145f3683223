#include "indicators/candle/new_price_lines.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators {
namespace new_price_lines_test {

using namespace testing;
using Error = core::IndicatorError;

Built lines(std::uint64_t n) { return {"NewPriceLines", {U(n)}}; }

TEST(NewPriceLines, ConstructionChecksInOrder) {
  const Error low = Error::invalid_period("new price lines count must be >= 2");
  for (const auto& r : std::vector<Refusal>{{lines(0), low}, {lines(1), low}, {lines(kMax + 1), Error::max_period()}})
    expect_refused(r);
  for (const auto& c : std::vector<WarmUpCase>{{lines(2), 2}, {lines(kMax), 2}}) expect_warm_up(c);
}

TEST(NewPriceLines, RunsOfHigherAndLowerCloses) {
  // Three higher closes give -1; an equal close ends the run; the signal
  // stays on while a run goes on past n.
  expect_same_values(values_through(lines(3), closes({10, 11, 12, 13, 13, 12, 11, 10, 9, 9.5, 9})),
                     {std::nullopt, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0}, "n = 3");
  expect_same_values(values_through(lines(2), closes({10, 11, 12, 11, 12, 13, 14})),
                     {std::nullopt, 0.0, -1.0, 0.0, 0.0, -1.0, -1.0}, "n = 2");
}

}  // namespace
}  // namespace velmor::indicators
