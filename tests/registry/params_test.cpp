/*
 * Pins down the parameter readers that turn a list of doubles into typed values, and the plain
 * number form their refusals quote. Each reader case reads position 0 of a one-element list under
 * the name "T" and compares the text returned by message(), then compares accepted values exactly.
 * Together the cases fix the order of checks: a missing position first, then a non-finite value,
 * then the kind's own test.
 */
#include "registry/params.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "json/writer.hpp"

namespace velmor::registry {
namespace params_test {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The "got {}" texts use the JSON layer's plain number form.
std::string plain(double v) { return json::format_plain_number(v); }

// Each case fixes one trait: -0 keeps its sign, values past 2^31 and 2^32 stay whole, the shortest
// round-trip digits are kept (14.000000000000002 is one step above 14), and 1e-7 and 1e21 are
// spelt out with no exponent.
TEST(PlainNumber, WritesShortestDigitsWithoutExponent) {
  struct Case {
    double v;
    std::string text;
  };
  const std::vector<Case> cases = {
      {-0.0, "-0"},
      {0.0, "0"},
      {2.5, "2.5"},
      {2147483648.0, "2147483648"},
      {4294967296.5, "4294967296.5"},
      {14.000000000000002, "14.000000000000002"},
      {1e-7, "0.0000001"},
      {2.0000000000000004, "2.0000000000000004"},
      {-3.0, "-3"},
      {0.5, "0.5"},
      {123.456, "123.456"},
      {1e21, "1000000000000000000000"},
      {-1.5e-3, "-0.0015"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain(c.v), c.text) << c.text;
}

// There is no exponent even at the ends of the range: the smallest subnormal needs 323 zeros after
// the point, and the largest double is its 17 digits followed by 292 zeros.
TEST(PlainNumber, ExtremesArePaddedWithZeros) {
  EXPECT_EQ(plain(1e300), "1" + std::string(300, '0'));
  EXPECT_EQ(plain(1e300).size(), 301U);
  EXPECT_EQ(plain(5e-324), "0." + std::string(323, '0') + "5");
  const std::string max = plain(std::numeric_limits<double>::max());
  EXPECT_EQ(max, "17976931348623157" + std::string(292, '0'));
  EXPECT_EQ(plain(-1e300), "-1" + std::string(300, '0'));
}


// The message of a failed read, or "" when the read succeeded.
template <class T>
std::string message(const std::expected<T, core::BacktestError>& r) {
  if (r) return "";
  // Every failure must be InvalidParams and carry the name "T" passed in, so a reader that drops
  // or changes the name fails even when its text matches.
  EXPECT_EQ(r.error().kind, core::BacktestError::Kind::InvalidParams);
  EXPECT_EQ(r.error().first, "T");
  return r.error().second;
}

TEST(ParamF64, MissingAndNonFiniteComeFirst) {
  const std::vector<double> none;
  const std::vector<double> two = {1.0, 2.0};
  // An index past the end is reported as missing under the index asked for, not the list's length:
  // #12 on a two-element list.
  EXPECT_EQ(message(param_f64(none, 0, "T")), "missing parameter #0");
  EXPECT_EQ(message(param_f64(two, 2, "T")), "missing parameter #2");
  EXPECT_EQ(message(param_f64(two, 12, "T")), "missing parameter #12");
  const std::vector<double> bad = {1.0, 2.0, kInf, kNaN, -kInf};
  for (std::size_t i = 2; i < bad.size(); ++i) {
    // '0' + i spells the index only while it is one digit; here i runs from 2 to 4, covering +inf,
    // NaN and -inf.
    const std::string want = "parameter #" + std::string(1, static_cast<char>('0' + i)) + " must be finite";
    EXPECT_EQ(message(param_f64(bad, i, "T")), want);
    // All four readers share this text, so finiteness is checked before any kind-specific test.
    EXPECT_EQ(message(param_positive_int(bad, i, "T")), want);
    EXPECT_EQ(message(param_i32(bad, i, "T")), want);
    EXPECT_EQ(message(param_u32(bad, i, "T")), want);
  }
  EXPECT_EQ(message(param_positive_int(none, 0, "T")), "missing parameter #0");
  EXPECT_EQ(message(param_i32(none, 0, "T")), "missing parameter #0");
  EXPECT_EQ(message(param_u32(none, 0, "T")), "missing parameter #0");
}

TEST(ParamF64, ReturnsFiniteValuesUnchanged) {
  const std::vector<double> p = {-0.0, 5e-324, -1e300, 2.5};
  for (std::size_t i = 0; i < p.size(); ++i) {
    auto r = param_f64(p, i, "T");
    ASSERT_TRUE(r);
    // Bit patterns are compared rather than values, so -0.0 must keep its sign; == would accept
    // 0.0 in its place.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*r), std::bit_cast<std::uint64_t>(p[i]));
  }
}

TEST(ParamPositiveInt, AcceptsAndRefuses) {
  struct Case {
    double v;
    std::uint64_t value;  // when accepted
    std::string error;    // "" when accepted
  };
  const std::string m = "parameter #0 must be a positive integer, got ";
  // The cases show that zero or below is refused, -0 included, while a positive value within
  // 2.220446049250313e-16 of an integer reads as that integer: 1.0000000000000002 gives 1 and
  // 1e-300 gives 0, leaving zero to the type's own check, but 4.44e-16 away is refused. Past the
  // u64 range the value saturates instead of failing, and 16777217 passes, any window cap being
  // the type's.
  const std::vector<Case> cases = {
      {14.0, 14, ""},
      {0.0, 0, m + "0"},
      {-0.0, 0, m + "-0"},
      {-3.0, 0, m + "-3"},
      {2.5, 0, m + "2.5"},
      {1e-7, 0, m + "0.0000001"},
      {2.0000000000000004, 0, m + "2.0000000000000004"},
      {1.0000000000000002, 1, ""},
      {1e-300, 0, ""},
      {2.220446049250313e-16, 0, ""},
      {4.440892098500626e-16, 0, m + "0.0000000000000004440892098500626"},
      {16777217.0, 16777217, ""},
      {1e300, 18446744073709551615ULL, ""},
      {18446744073709551616.0, 18446744073709551615ULL, ""},
      {-1e300, 0, m + "-1" + std::string(300, '0')},
  };
  for (const auto& c : cases) {
    const std::vector<double> p = {c.v};
    auto r = param_positive_int(p, 0, "T");
    EXPECT_EQ(message(r), c.error) << c.v;
    // Only accepted cases compare values; a wrong acceptance or refusal has already failed on the
    // message line.
    if (c.error.empty() && r) {
      EXPECT_EQ(*r, c.value) << c.v;
    }
  }
}

TEST(ParamI32, AcceptsAndRefuses) {
  struct Case {
    double v;
    std::int32_t value;
    std::string error;
  };
  const std::string m = "parameter #0 must be an i32, got ";
  // Both i32 ends pass and one past either end is refused; -0.0, -1.0000000000000002 and 1e-300
  // read as 0, -1 and 0 by the same tolerance, and 1e300 is refused rather than clamped.
  const std::vector<Case> cases = {
      {-2147483648.0, -2147483647 - 1, ""},
      {2147483647.0, 2147483647, ""},
      {2147483648.0, 0, m + "2147483648"},
      {-2147483649.0, 0, m + "-2147483649"},
      {0.5, 0, m + "0.5"},
      {-0.0, 0, ""},
      {-5.0, -5, ""},
      {-1.0000000000000002, -1, ""},
      {1e-300, 0, ""},
      {1e300, 0, m + "1" + std::string(300, '0')},
  };
  for (const auto& c : cases) {
    const std::vector<double> p = {c.v};
    auto r = param_i32(p, 0, "T");
    EXPECT_EQ(message(r), c.error) << c.v;
    if (c.error.empty() && r) {
      EXPECT_EQ(*r, c.value) << c.v;
    }
  }
}

TEST(ParamU32, AcceptsAndRefuses) {
  struct Case {
    double v;
    std::uint32_t value;
    std::string error;
  };
  const std::string m = "parameter #0 must be a u32, got ";
  // -0.0 passes as 0 but -1e-300 is refused, so a negative value is refused before any rounding
  // toward 0; each text quotes the value as given, in full digits.
  const std::vector<Case> cases = {
      {0.0, 0, ""},
      {-0.0, 0, ""},
      {4294967295.0, 4294967295U, ""},
      {-1.0, 0, m + "-1"},
      {4294967296.0, 0, m + "4294967296"},
      {4294967296.5, 0, m + "4294967296.5"},
      {1.5, 0, m + "1.5"},
      {-1e-300, 0, m + "-0." + std::string(299, '0') + "1"},
      {7.0, 7, ""},
  };
  for (const auto& c : cases) {
    const std::vector<double> p = {c.v};
    auto r = param_u32(p, 0, "T");
    EXPECT_EQ(message(r), c.error) << c.v;
    if (c.error.empty() && r) {
      EXPECT_EQ(*r, c.value) << c.v;
    }
  }
}

TEST(ParamReaders, IndexAppearsInKindMessages) {
  // The bad value at index 11 checks that a two-digit index and a negative value are written out
  // in the kind messages.
  const std::vector<double> p = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, -2.0};
  EXPECT_EQ(message(param_positive_int(p, 11, "T")), "parameter #11 must be a positive integer, got -2");
  EXPECT_EQ(message(param_u32(p, 11, "T")), "parameter #11 must be a u32, got -2");
}

TEST(WrapCtorError, PassesStateAndMapsErrors) {
  auto ok = wrap_ctor_error<int>("Sma", std::expected<int, core::IndicatorError>(42));
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, 42);

  struct Case {
    core::IndicatorError err;
    std::string text;
  };
  // Each error kind maps to InvalidParams under the given name with a fixed text;
  // invalid_parameter keeps its detail after an "invalid parameter: " prefix.
  const std::vector<Case> cases = {
      {core::IndicatorError::period_zero(), "period must be greater than zero"},
      {core::IndicatorError::max_period(),
       "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"},
      {core::IndicatorError::multiplier_not_positive(), "multiplier must be greater than zero"},
      {core::IndicatorError::invalid_parameter("value_area_pct must be in (0, 1]"),
       "invalid parameter: value_area_pct must be in (0, 1]"},
  };
  for (const auto& c : cases) {
    auto r = wrap_ctor_error<int>("Sma", std::unexpected(c.err));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), core::BacktestError::invalid_params("Sma", c.text));
  }
}

}  // namespace
}  // namespace velmor::registry
