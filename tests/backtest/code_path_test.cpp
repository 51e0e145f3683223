// The baseline and the wide (x86-64-v3, hardware FMA) builds of the engine
// give the same bytes: every built indicator type runs in a strategy over
// candles and every feed, once through each build.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "backtest/request.hpp"
#include "backtest/strategy_fixture.hpp"
#include "registry/catalogue.hpp"

namespace velmor::backtest {
namespace code_path_test {

using testing::text_of;

// Appends the pieces, numbers written shortest.
void put(std::string&) {}
// Arithmetic pieces go through text_of and all other pieces are appended as text. The empty
// overload ends the recursion.
template <class T, class... Rest>
void put(std::string& s, const T& first, const Rest&... rest) {
  if constexpr (std::is_arithmetic_v<T>) {
    s += text_of(first);
  } else {
    s += first;
  }
  put(s, rest...);
}

// Builds five parallel JSON arrays of n records each, all following one price p per bar:
// derivatives, order books, trade lists, cross sections and reference candles.
std::string feeds(std::size_t n) {
  std::string derivs = "[", books = "[", trades = "[", sections = "[", reference = "[";
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i);
    // k cycles from 0 to 6. This keeps short_size at 39 or more, taker_sell_volume at 6 or more
    // and short_liquidation at 1.5 or more.
    const double k = static_cast<double>(i % 7);
    const double p = 100.0 + 5.0 * std::sin(x * 0.3) + 0.01 * x;
    // The separator is empty only for the first record.
    const char* sep = i ? "," : "";
    put(derivs, sep, R"({"funding_rate":)", 0.0001 * std::cos(x), R"(,"mark_price":)", p, R"(,"index_price":)",
        p - 0.1, R"(,"futures_price":)", p + 0.3, R"(,"open_interest":)", 1000.0 + 50.0 * std::sin(x * 0.2),
        R"(,"long_size":)", 60.0 + k, R"(,"short_size":)", 45.0 - k, R"(,"taker_buy_volume":)", 10.0 + k,
        R"(,"taker_sell_volume":)", 12.0 - k, R"(,"long_liquidation":)", k * 0.5, R"(,"short_liquidation":)",
        3.0 - k * 0.25, "}");
    // Bids sit 0.5 and 1.0 below p and asks 0.5 and 1.0 above, so the book never crosses.
    put(books, sep, R"({"bids":[{"price":)", p - 0.5, R"(,"size":)", 3.0 + k, R"(},{"price":)", p - 1.0,
        R"(,"size":5}],"asks":[{"price":)", p + 0.5, R"(,"size":)", 9.0 - k, R"(},{"price":)", p + 1.0,
        R"(,"size":4}]})");
    put(trades, sep, R"([{"price":)", p, R"(,"size":1.5,"side":"buy"},{"price":)", p - 0.2, R"(,"size":)", 1.0 + k,
        R"(,"side":"sell"}])");
    put(sections, sep, R"({"members":[{"change":)", 0.01 * std::sin(x), R"(,"volume":100,"new_high":)",
        i % 4 == 0 ? "true" : "false", R"(},{"change":)", -0.02 * std::cos(x), R"(,"volume":200,"new_low":)",
        i % 5 == 0 ? "true" : "false", "}]}");
    // A reference candle opens at p, spans p ± 1, closes at p + 0.25 and has volume 500.
    put(reference, sep, "[", static_cast<std::int64_t>(i) * 60, ",", p, ",", p + 1.0, ",", p - 1.0, ",", p + 0.25,
        ",500]");
  }
  std::string out;
  // Each array still lacks its closing "]", which is added here. The result is bare object
  // members, spliced after the candles in the request.
  put(out, R"("reference":)", reference, R"(],"derivs":)", derivs, R"(],"books":)", books, R"(],"trades":)", trades,
      R"(],"sections":)", sections, "]");
  return out;
}

TEST(CodePath, BaselineAndWideGiveTheSameBytesForEveryType) {
  if (!wide_available()) GTEST_SKIP() << "no wide build or no x86-64-v3 processor";
  constexpr std::size_t kBars = 300;
  const std::string candles = testing::candles_json(testing::ranged_bars(kBars, {6.0, 0.21, 0.03, 0.5, 0.75, true}));
  const std::string feed_text = feeds(kBars);
  // Each build keeps one scratch that is reused across every type in the loop.
  RunScratch baseline, wide;
  std::size_t checked = 0;
  for (const auto& e : registry::catalogue()) {
    // Types without a builder and aliases are skipped.
    if (e.build == nullptr || e.route == registry::Route::Alias) continue;
    // Types for which no sample parameters come back are skipped.
    auto params = registry::sample_params(e.name, 14);
    if (!params) continue;
    std::string text;
    put(text, R"({"spec":{"symbol":"B","timeframe":"1m","indicators":{"x":{"type":")", e.name, R"(","params":[)");
    for (std::size_t i = 0; i < params->size(); ++i) put(text, i ? "," : "", (*params)[i]);
    // The strategy enters when x is above the close and exits when it is below, so every type's
    // values shape the trades.
    put(text, R"(]}},"entry":{"gt":["x",{"price":"close"}]},"exit":{"lt":["x",{"price":"close"}]},)",
        R"("sizing":{"type":"fixed_qty","qty":1}},"candles":)", candles, ",", feed_text, "}");
    auto a = run_request(text, baseline, CodePath::Baseline);
    auto b = run_request(text, wide, CodePath::Wide);
    // Both builds must succeed or fail together. A failure must give equal errors on both.
    ASSERT_EQ(a.has_value(), b.has_value()) << e.name;
    if (!a) {
      EXPECT_EQ(a.error(), b.error()) << e.name;
      continue;
    }
    // The two result texts must match exactly.
    EXPECT_EQ(*a, *b) << e.name;
    ++checked;
  }
  // More than 100 types must reach the output comparison.
  EXPECT_GT(checked, 100u);
}

}  // namespace
}  // namespace velmor::backtest
