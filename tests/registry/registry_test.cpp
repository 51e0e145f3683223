/*
 * Checks build_indicator, which turns a type name and a list of doubles into a running indicator,
 * from the caller's side. A name is matched exactly before any parameter is read; the readers then
 * take each position in order and report the first bad one under the target type's name; only
 * after that does the type's constructor apply its own limits, whose errors arrive in the same
 * InvalidParams form. A last test runs two built adapters over closes, a NaN among them.
 */
#include "registry/registry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "registry/catalogue.hpp"

namespace velmor::registry {
namespace registry_test {

using core::BacktestError;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

core::BacktestError error_of(std::string_view type, const std::vector<double>& params) {
  auto r = build_indicator(type, params);
  if (r) {
    // A build that should have failed is recorded as a failure, and a default error is returned so
    // the caller's comparison still runs.
    ADD_FAILURE() << type << " built";
    return {};
  }
  return r.error();
}

TEST(BuildIndicator, UnknownNamesCarryTheNameAsReceived) {
  const std::vector<std::string> names = {
      "",         "S",   "rsi",  "RSI", "Rsi ", " Rsi", "sma", std::string("Sma\0", 4), std::string(27, 'A'),
      "AutocorrelationPeriodogramX", "OIToVolumeRatio", "OiWeighted", "Sm", "Bollinger ", "MACD", "\xff\xfe"};
  // Near misses by case, surrounding spaces, an embedded NUL (kept by the length-4 string), a
  // prefix or an extra letter, beside the empty name and raw bytes, show the lookup matches
  // exactly, with no trimming or case folding; each error echoes the name as passed.
  for (const auto& n : names) {
    // Recognition comes before any parameter is looked at.
    for (const auto& params : {std::vector<double>{}, std::vector<double>{kNaN, -1.0}}) {
      EXPECT_EQ(error_of(n, params), core::BacktestError::unknown_indicator(n)) << n;
    }
  }
  EXPECT_EQ(error_of("rsi", {14}).display(), "unknown indicator type: rsi");
}

TEST(BuildIndicator, ReaderMessagesNameTheType) {
  struct Case {
    std::string type;
    std::vector<double> params;
    std::string name;
    std::string message;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // An alias reports under its target, Bollinger as BollingerBands and Macd as MacdIndicator. A
  // missing position shows how far reading got: Kst still lacks #8 after eight values and SarExt
  // #7 after seven. Vpin's -3 at #0 draws no reader message, so the refusal reported is #1's zero;
  // 1e-7 lies beyond the near-integer tolerance of 0.
  const std::vector<Case> cases = {
      {"Sma", {}, "Sma", "missing parameter #0"},
      {"Sma", {0}, "Sma", "parameter #0 must be a positive integer, got 0"},
      {"Sma", {-0.0}, "Sma", "parameter #0 must be a positive integer, got -0"},
      {"Sma", {inf}, "Sma", "parameter #0 must be finite"},
      {"Ema", {2.5}, "Ema", "parameter #0 must be a positive integer, got 2.5"},
      {"Bollinger", {20}, "BollingerBands", "missing parameter #1"},
      {"Bollinger", {}, "BollingerBands", "missing parameter #0"},
      {"Macd", {12, 26}, "MacdIndicator", "missing parameter #2"},
      {"Macd", {12, 26, 9.5}, "MacdIndicator", "parameter #2 must be a positive integer, got 9.5"},
      {"Kst", {1, 2, 3}, "Kst", "missing parameter #3"},
      {"Kst", {1, 2, 3, 4, 5, 6, 7, 8}, "Kst", "missing parameter #8"},
      {"Jma", {2.5}, "Jma", "parameter #0 must be a positive integer, got 2.5"},
      {"Jma", {2, 0.5}, "Jma", "missing parameter #2"},
      {"Jma", {2, 0.5, -1}, "Jma", "parameter #2 must be a u32, got -1"},
      // Every position is read before any check: no window-length message.
      {"Vidya", {16777217}, "Vidya", "missing parameter #1"},
      {"Vidya", {1e300, kNaN}, "Vidya", "parameter #1 must be finite"},
      {"TurnOfMonth", {-1, 1, 0}, "TurnOfMonth", "parameter #0 must be a u32, got -1"},
      {"TurnOfMonth", {1, 1, 0.5}, "TurnOfMonth", "parameter #2 must be an i32, got 0.5"},
      {"TurnOfMonth", {1, 1, 2147483648.0}, "TurnOfMonth", "parameter #2 must be an i32, got 2147483648"},
      {"SarExt", {1, 2, 3, 4, 5, 6, 7}, "SarExt", "missing parameter #7"},
      {"AverageDailyRange", {5, 1e-7}, "AverageDailyRange", "parameter #1 must be an i32, got 0.0000001"},
      {"Vpin", {-3, 0}, "Vpin", "parameter #1 must be a positive integer, got 0"},
      {"Rsi", {}, "Rsi", "missing parameter #0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(c.type, c.params), core::BacktestError::invalid_params(c.name, c.message)) << c.type;
  }
  // display() puts the type name, the target's for an alias, and the reader message after a fixed
  // prefix.
  EXPECT_EQ(error_of("Sma", {}).display(), "invalid parameters for indicator Sma: missing parameter #0");
  EXPECT_EQ(error_of("Bollinger", {1}).display(),
            "invalid parameters for indicator BollingerBands: missing parameter #1");
}

TEST(BuildIndicator, ConstructorErrorsAreMapped) {
  const std::string max_text = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)";
  for (std::string_view t : {"Sma", "Ema", "Wma", "Smma", "Trima", "McGinleyDynamic"}) {
    const std::string name(t);
    // 16777217 is refused by the constructor while 16777216 builds below, so the window cap lies
    // between them; 1e300 reaches the same check because the reader saturates rather than
    // refusing.
    EXPECT_EQ(error_of(t, {16777217}), core::BacktestError::invalid_params(name, max_text)) << t;
    EXPECT_EQ(error_of(t, {1e300}), core::BacktestError::invalid_params(name, max_text)) << t;
    // A value in (0, EPS] reads as 0 and meets the zero check.
    EXPECT_EQ(error_of(t, {1e-300}), BacktestError::invalid_params(name, "period must be greater than zero")) << t;
    EXPECT_EQ(error_of(t, {2.220446049250313e-16}),
              core::BacktestError::invalid_params(name, "period must be greater than zero"))
        << t;
    // The largest accepted period builds, warms up over exactly that many bars and has no named
    // outputs.
    auto ok = build_indicator(t, std::vector<double>{16777216});
    ASSERT_TRUE(ok) << t;
    EXPECT_EQ((*ok)->warm_up(), 16777216U) << t;
    EXPECT_TRUE((*ok)->outputs().empty());
  }
  EXPECT_EQ(error_of("Sma", {16777217}).display(),
            "invalid parameters for indicator Sma: invalid period: period exceeds the maximum supported window "
            "length (see MAX_PERIOD)");
}

TEST(BuildIndicator, ExtraParametersAreIgnored) {
  // Sma reads only position 0, so trailing values, NaN among them, are never read or checked.
  for (const auto& params : {std::vector<double>{3}, std::vector<double>{3, kNaN, -7, 0.5}}) {
    auto r = build_indicator("Sma", params);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)->warm_up(), 3U);
  }
  // 1.0000000000000002 is within the tolerance of 1, so Ema builds with period 1 and warm-up 1.
  auto one = build_indicator("Ema", std::vector<double>{1.0000000000000002});
  ASSERT_TRUE(one);
  EXPECT_EQ((*one)->warm_up(), 1U);
}

// Values the parameter readers accept but a type's own checks may refuse:
// a period past MAX_PERIOD, factors at zero, negative or huge, offsets and
// counts at the ends of their range.
std::vector<double> out_of_range(char kind) {
  // Every value here passes the reader of its kind, so a refusal it draws can only come from the
  // type itself; the default list serves any signature letter not named.
  switch (kind) {
    case 'U': return {16777217.0, 1e18, 1.0};
    case 'F': return {0.0, -1.0, 1e300, -1e300, 1e-300};
    case 'I': return {-2147483648.0, 2147483647.0, 0.0};
    default: return {4294967295.0, 0.0};
  }
}

// Every name builds from its sample parameters; one parameter at a time
// pushed out of range, the first refusal is the type's own check, never a
// reader's message, and it names the type. Rows whose parameters take any
// value the readers let through are listed.
TEST(BuildIndicator, EveryNameBuildsAndRefusesOutOfRangeParameters) {
  // Offsets in minutes take every i32; the month-turn day counts every u32;
  // Rmi's two periods are unbounded and only zero, which the reader
  // refuses, is checked.
  const std::set<std::string_view> accept_all = {"OvernightGap", "OvernightIntradayReturn", "Rmi", "SeasonalZScore",
                                                 "SessionHighLow", "SessionRange", "SessionVwap", "TurnOfMonth"};
  std::set<std::string_view> accepting;
  for (const auto& e : catalogue()) {
    if (e.route == Route::Alias) continue;
    const auto sample = sample_params(e.name, 14);
    ASSERT_TRUE(sample.has_value()) << e.name;
    ASSERT_TRUE(build_indicator(e.name, *sample)) << e.name;
    if (e.signature().empty()) {
      // Nothing to read, nothing to refuse: extra values are ignored.
      EXPECT_TRUE(build_indicator(e.name, std::vector<double>{kNaN, -1.0})) << e.name;
      continue;
    }
    std::optional<core::BacktestError> refused;
    // Positions are tried in order and, within one, each value in turn; the inner break and the
    // loop condition stop both loops at the first refusal, so each type yields at most one refusal
    // to check.
    for (std::size_t i = 0; i < e.signature().size() && !refused; ++i) {
      for (double bad : out_of_range(e.signature()[i])) {
        std::vector<double> params = *sample;
        params[i] = bad;
        auto r = build_indicator(e.name, params);
        if (!r) {
          refused = r.error();
          break;
        }
      }
    }
    // A type that refuses none of these values is recorded, and the recorded set must equal the
    // eight names of accept_all exactly.
    if (!refused) {
      accepting.insert(e.name);
      continue;
    }
    const std::string text = refused->display();
    // rfind at position 0 is a prefix test: the text must start with the type's own name, and no
    // reader text may follow a colon, so the refusal came from the type's check.
    EXPECT_EQ(text.rfind("invalid parameters for indicator " + std::string(e.name) + ": ", 0), 0U) << text;
    EXPECT_EQ(text.find(": parameter #"), std::string::npos) << text;
    EXPECT_EQ(text.find(": missing parameter"), std::string::npos) << text;
  }
  EXPECT_EQ(accepting, accept_all);
  // Aliases report under their target.
  EXPECT_EQ(error_of("Bollinger", {0, 2}),
            core::BacktestError::invalid_params("BollingerBands", "parameter #0 must be a positive integer, got 0"));
  EXPECT_EQ(error_of("Macd", {12, 26, 9.5}),
            core::BacktestError::invalid_params("MacdIndicator", "parameter #2 must be a positive integer, got 9.5"));
}

TEST(BuildIndicator, BuiltAdaptersFollowTheirCloses) {
  auto sma = build_indicator("Sma", std::vector<double>{2});
  auto ema = build_indicator("Ema", std::vector<double>{2});
  ASSERT_TRUE(sma && ema);
  // The NaN close yields no value and leaves both states as they were: Sma's fourth value, 5.5, is
  // the mean of 3 and 8.
  const std::vector<double> closes = {1.0, 3.0, kNaN, 8.0};
  std::vector<std::optional<double>> s, e;
  for (double c : closes) {
    core::Candle candle{0, c, c, c, c, 1.0};
    core::BarContext ctx{std::nullopt, std::nullopt, candle, {}, nullptr, nullptr};
    s.push_back((*sma)->update(ctx));
    e.push_back((*ema)->update(ctx));
  }
  EXPECT_EQ(s, (std::vector<std::optional<double>>{std::nullopt, 2.0, std::nullopt, 5.5}));
  // alpha = 2/3, beta = 1/3: fma(2/3, 8, (1/3) * 2).
  const double alpha = 2.0 / 3.0;
  // Ema's first value, 2.0, is the mean of its first two closes, and its last blends 8 with that
  // 2, giving 6; the comparison is exact, so the expected value uses the same fused step.
  EXPECT_EQ(e, (std::vector<std::optional<double>>{std::nullopt, 2.0, std::nullopt,
                                                   std::fma(alpha, 8.0, (1.0 - alpha) * 2.0)}));
}

}  // namespace
}  // namespace velmor::registry
