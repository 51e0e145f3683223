/*
 * Checks the single-number scanner on byte ranges. For each text it checks which fault is reported
 * and how many bytes were read before stopping. For good texts it checks whether the result is an
 * unsigned integer, a negative integer or a double, and that the double is correctly rounded at
 * the edges.
 */
#include "json/number_scan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace velmor::json {
namespace number_scan_test {

using F = NumberFault;

// Where each fault stops (bytes read) decides the reader's position.
TEST(ScanNumber, FaultsAndWhereTheyStop) {
  // stop is counted from the text's start; a clean number stops at the first byte that cannot
  // continue it, so 12x stops after 2 bytes.
  const struct {
    std::string_view text;
    NumberFault fault;
    std::size_t stop;
  } cases[] = {
      {"0", F::None, 1},           {"-12.5e+3,", F::None, 8},  {"12x", F::None, 2},
      {"1.5]", F::None, 3},        {"-", F::EofValue, 1},      {"-x", F::Invalid, 2},
      {"01", F::InvalidPeek, 1},   {"-00", F::InvalidPeek, 2}, {"1.", F::EofValuePeek, 2},
      {"1.e5", F::InvalidPeek, 2}, {"1e", F::EofValue, 2},     {"1e+", F::EofValue, 3},
      {"1ex", F::Invalid, 3},      {"1e-x", F::Invalid, 4},    {"1e400", F::OutOfRange, 5},
      {"-1e400", F::OutOfRange, 6}, {"1e-400", F::None, 6},    {"0e999999999999", F::None, 14},
  };
  // Faults ending in Peek stop before the offending byte (01 stops at 1), while Invalid includes
  // it (-x stops at 2).
  for (const auto& c : cases) {
    const NumberScan s = scan_number(c.text.data(), c.text.data() + c.text.size());
    EXPECT_EQ(s.fault, c.fault) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(s.stop - c.text.data()), c.stop) << c.text;
  }
}

TEST(ScanNumber, KindsAndValues) {
  const auto scan = [](std::string_view t) { return scan_number(t.data(), t.data() + t.size()).number; };
  EXPECT_EQ(scan("18446744073709551615"), Number::from_unsigned(18446744073709551615u));
  // One past the unsigned maximum becomes a double; likewise one below the signed minimum.
  EXPECT_EQ(scan("18446744073709551616"), Number::from_float(18446744073709551616.0));
  EXPECT_EQ(scan("-9223372036854775808"), Number::from_negative(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(scan("-9223372036854775809"), Number::from_float(-9223372036854775808.0));
  // Exact small cases, the long mantissas of market data, and digits
  // beyond the nineteenth.
  const struct {
    std::string_view text;
    double value;
  } floats[] = {
      {"100.5", 100.5},
      {"0.000001", 0.000001},
      {"100.12345678901234", 100.12345678901234},
      {"9007199254740993.0", 9007199254740992.0},
      {"0.30000000000000004", 0.30000000000000004},
      {"1234567890123456789.5", 1234567890123456789.5},
      // Halfway between 1 and the next double goes to the even one; a digit
      // more goes up.
      {"1.00000000000000011102230246251565404236316680908203125", 1.0},
      {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
      {"4.9e-324", 5e-324},
      {"2.4e-324", 0.0},
  };
  // Underflow such as 2.4e-324 gives zero with no fault, and 0e999999999999 is zero rather than
  // out of range.
  for (const auto& f : floats) {
    const Number n = scan(f.text);
    EXPECT_EQ(n.kind, Number::Kind::Float) << f.text;
    EXPECT_EQ(n.f, f.value) << f.text;
  }
  // Underflow keeps the text's sign, so the result is negative zero.
  EXPECT_TRUE(std::signbit(scan("-1e-400").f));
  EXPECT_TRUE(std::signbit(scan("-0").f));
}

}  // namespace
}  // namespace velmor::json
