#pragma once
// What the session and calendar type tests share: times in milliseconds,
// the ends of the i32 offset range, and values compared bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators::testing {

inline constexpr std::int64_t kMinute = 60'000;
inline constexpr std::int64_t kHour = 60 * kMinute;
inline constexpr std::int64_t kDay = 24 * kHour;
inline constexpr std::int32_t kOffsetMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kOffsetMax = std::numeric_limits<std::int32_t>::max();

// Local midnight falls at these seconds of the UTC day under the extreme
// offsets: 21:53 for the largest, 02:08 for the smallest.
inline constexpr std::int64_t kMidnightAtOffsetMax = 78'780;
inline constexpr std::int64_t kMidnightAtOffsetMin = 7'680;

// The values of a built type on cs, bit for bit.
inline void expect_candle_values(const Built& b, const Candles& cs, const Values& want, const std::string& what) {
  auto a = make(b);
  ASSERT_TRUE(a) << b.name;
  const Values got = values_of(run(**a, cs));
  ASSERT_EQ(got.size(), want.size()) << b.name << " " << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << b.name << " " << what << " candle " << i << ": " << got[i].value_or(-999.0);
}

}  // namespace velmor::indicators::testing
