#include "indicators/elder_impulse.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "close_fixture.hpp"

namespace velmor::indicators {
namespace {

TEST(ElderImpulse, DirectionsNeedBothLinesTwice) {
  struct Case {
    const char* what;
    std::uint64_t trend, fast, slow, signal;
    std::vector<double> closes;
    testing::Values want;
  };
  const std::vector<Case> cases = {
      // The histogram (signal of one bar) is always 0: no impulse either way.
      {"histogram unchanged", 1, 1, 2, 1, {1, 2, 3, 4}, {{}, {}, 0.0, 0.0}},
      {"both rise", 1, 1, 2, 2, {1, 2, 4, 8, 16}, {{}, {}, {}, 1.0, 1.0}},
      {"both fall", 1, 1, 2, 2, {-1, -2, -4, -8}, {{}, {}, {}, -1.0}},
      // The trend average comes last here: the first pair is stored at its
      // seed, the first value one close later.
      {"slow trend", 4, 1, 2, 1, {1, 2, 3, 4, 5, 6}, {{}, {}, {}, {}, 0.0, 0.0}},
      {"constant", 2, 1, 2, 2, {3, 3, 3, 3, 3}, {{}, {}, {}, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    auto e = ElderImpulse::create(c.trend, c.fast, c.slow, c.signal);
    ASSERT_TRUE(e);
    for (std::size_t i = 0; i < c.closes.size(); ++i)
      EXPECT_TRUE(testing::same(e->update(c.closes[i]), c.want[i])) << c.what << ", close " << i + 1;
  }
}

}  // namespace
}  // namespace velmor::indicators
