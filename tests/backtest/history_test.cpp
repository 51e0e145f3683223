/*
 * Checks that History, built from a capacity and a slot count, keeps only the last capacity bars
 * pushed, oldest first, each with the slot values it was pushed with.
 */
#include "backtest/history.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velmor::backtest {
namespace history_test {

core::Candle at(std::int64_t t) { return core::Candle{t, 1, 1, 1, 1, 1}; }

TEST(History, KeepsTheLatestBarsOldestFirst) {
  struct Case {
    std::uint64_t capacity;
    int pushes;
    std::vector<std::int64_t> want;
  };
  // With {3, 7}, times 0 to 6 go into three places, so 0 to 3 drop out and 4, 5, 6 remain; the
  // last case has a capacity above 32 bits and keeps all four pushes.
  const Case cases[] = {
      {1, 3, {2}},
      {3, 2, {0, 1}},
      {3, 3, {0, 1, 2}},
      {3, 7, {4, 5, 6}},
      {4294967296ULL, 4, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    History h(c.capacity, 2);
    h.reserve(static_cast<std::size_t>(c.pushes));
    for (int i = 0; i < c.pushes; ++i) {
      // Slot 0 carries i and slot 1 is present only on even i, so each kept bar's values can be
      // matched to its time.
      const SlotValue v[2] = {{static_cast<double>(i), true}, {0.0, i % 2 == 0}};
      h.push(at(i), v);
    }
    ASSERT_EQ(h.size(), c.want.size());
    for (std::size_t k = 0; k < c.want.size(); ++k) {
      EXPECT_EQ(h.candle(k).time, c.want[k]);
      EXPECT_EQ(h.value(k, 0).value, static_cast<double>(c.want[k]));
      EXPECT_EQ(h.value(k, 1).present, c.want[k] % 2 == 0);
    }
  }
}

TEST(History, NoSlots) {
  History h(2, 0);
  // With zero slots an empty value list is pushed; five pushes into capacity two leave times 3 and
  // 4.
  for (int i = 0; i < 5; ++i) h.push(at(i), {});
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h.candle(0).time, 3);
  EXPECT_EQ(h.candle(1).time, 4);
}

}  // namespace
}  // namespace velmor::backtest
