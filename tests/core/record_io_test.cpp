/*
 * Tests the JSON readers for candles, trade prints, sides, book levels, order books, derivatives
 * ticks and cross-sections, each in both array and object form. verdict and read_ok take a reader
 * function as a template argument. They run it on a json::Reader and then require finish() to
 * succeed, so leftover input counts as a failure. Error cases compare the exact displayed message,
 * including line and column. The candle list is also read a second time, element by element
 * through read_seq and read_candle, to show that both ways agree. A local Feeds record shows the
 * list readers used as stores inside a caller's field table.
 */
#include "core/record_io.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/reader.hpp"

namespace velmor::core {
namespace record_io_test {

// Reads one value with Read, then requires the end of the text; "ok" or the
// displayed error.
template <auto Read>
std::string verdict(std::string_view text) {
  // An error from Read is reported before any check on trailing text. The result is "ok" only when
  // both the read and finish succeed.
  json::Reader r(text);
  auto v = Read(r);
  if (!v) return v.error().display();
  if (auto f = r.finish(); !f) return f.error().display();
  return "ok";
}

// The value read, failing the test on an error.
template <auto Read>
auto read_ok(std::string_view text) {
  // On failure the test is marked failed but still gets a value-initialised result, so later
  // expectations run instead of crashing. finish is checked only after a successful read.
  json::Reader r(text);
  auto v = Read(r);
  EXPECT_TRUE(v.has_value()) << text << ": " << (v ? std::string() : v.error().display());
  if (v) {
    auto f = r.finish();
    EXPECT_TRUE(f.has_value()) << text;
  }
  return v ? std::move(*v) : typename decltype(v)::value_type{};
}

// run is an instantiation of verdict, so a single table can mix different readers.
struct Case {
  std::string (*run)(std::string_view);
  const char* text;
  const char* shown;
};

TEST(RecordIo, CandleForms) {
  // In array form a candle takes 5 or 6 elements, volume being optional. Too few fails at the
  // closing bracket, and too many reports trailing characters. time must be an integer that fits
  // i64: 60.0 and 1e3 are reported as floating point, 2^63 as an out-of-range integer, and -2^63 -
  // 1 is read as a float. 1e400 overflowing is an error, but 1e-400 underflowing to zero is
  // accepted. Unknown keys are skipped even when nested. A missing field is reported at the
  // closing brace, and a duplicate right after the repeated key.
  const Case cases[] = {
      {verdict<read_candle>, "[60, 100, 101, 99, 100.5]", "ok"},
      {verdict<read_candle>, "[60, 100, 101, 99]",
       "invalid length 4, expected struct Candle with 6 elements at line 1 column 18"},
      {verdict<read_candle>, "[]", "invalid length 0, expected struct Candle with 6 elements at line 1 column 2"},
      {verdict<read_candle>, "[60,100,101,99,100.5,7,8]", "trailing characters at line 1 column 24"},
      {verdict<read_candle>, "[60,100,101,99,100.5,7,]", "trailing comma at line 1 column 24"},
      {verdict<read_candle>, R"({"time": 60.0, "open": 1, "high": 1, "low": 1, "close": 1})",
       "invalid type: floating point `60.0`, expected i64 at line 1 column 13"},
      {verdict<read_candle>, R"({"time":1,"open":2,"high":3,"low":1,"close":2,"extra":[{"a":[1,{"b":null}]}]})", "ok"},
      {verdict<read_candle>, R"({"open":1,"high":1,"low":1,"close":1})", "missing field `time` at line 1 column 37"},
      {verdict<read_candle>, R"({"time":1,"open":1,"high":1,"close":1})", "missing field `low` at line 1 column 38"},
      {verdict<read_candle>, R"({"time":1,"open":1,"high":1,"low":1,"close":1,"close":2})",
       "duplicate field `close` at line 1 column 53"},
      {verdict<read_candle>, R"({"time":1,"open":null,"high":1,"low":1,"close":1})",
       "invalid type: null, expected f64 at line 1 column 21"},
      {verdict<read_candle>, R"([1,"2",3,4,5])", "invalid type: string \"2\", expected f64 at line 1 column 6"},
      {verdict<read_candle>, "[1,true,3,4,5]", "invalid type: boolean `true`, expected f64 at line 1 column 7"},
      {verdict<read_candle>, "[1,[2],3,4,5]", "invalid type: sequence, expected f64 at line 1 column 4"},
      {verdict<read_candle>, "[1,{},3,4,5]", "invalid type: map, expected f64 at line 1 column 4"},
      {verdict<read_candle>, "null", "invalid type: null, expected struct Candle at line 1 column 4"},
      {verdict<read_candle>, "60", "invalid type: integer `60`, expected struct Candle at line 1 column 2"},
      {verdict<read_candle>, R"("c")", "invalid type: string \"c\", expected struct Candle at line 1 column 3"},
      {verdict<read_candle>, "[9223372036854775808,1,1,1,1]",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 20"},
      {verdict<read_candle>, "[-9223372036854775808,1,1,1,1]", "ok"},
      {verdict<read_candle>, "[-9223372036854775809,1,1,1,1]",
       "invalid type: floating point `-9.223372036854776e+18`, expected i64 at line 1 column 21"},
      {verdict<read_candle>, "[1e3,1,1,1,1]", "invalid type: floating point `1000.0`, expected i64 at line 1 column 4"},
      {verdict<read_candle>, "[60, 1e400, 101, 99, 100.5]", "number out of range at line 1 column 10"},
      {verdict<read_candle>, "[60, 1e-400, 101, 99, 100.5]", "ok"},
      // Positions over several lines: the closing bracket of the short candle.
      {verdict<read_candles>, "[\n  [60, 100, 101, 99, 100]\n,\n  [60, 100, 101, 99]\n]",
       "invalid length 4, expected struct Candle with 6 elements at line 4 column 20"},
      {verdict<read_candles>, "[]", "ok"},
      {verdict<read_candles>, "[[1,2,3,4,5], null]", "invalid type: null, expected struct Candle at line 1 column 18"},
      {verdict<read_candles>, "{}", "invalid type: map, expected a sequence at line 1 column 1"},
      {verdict<read_candles>, "null", "invalid type: null, expected a sequence at line 1 column 4"},
      {verdict<read_candles>, "", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.shown) << c.text;
}

TEST(RecordIo, CandleValues) {
  // An omitted volume defaults to 0.
  Candle c = read_ok<read_candle>("[60, 100, 101, 99, 100.5]");
  EXPECT_EQ(c.time, 60);
  EXPECT_EQ(c.open, 100.0);
  EXPECT_EQ(c.high, 101.0);
  EXPECT_EQ(c.low, 99.0);
  EXPECT_EQ(c.close, 100.5);
  EXPECT_EQ(c.volume, 0.0);

  // Keys may come in any order. Key matching is case-sensitive, so "VOLUME" is an unknown key and
  // ignored. -0 keeps its sign bit.
  c = read_ok<read_candle>(R"({"volume": 7, "close": 4, "low": 3, "high": 5, "open": -0, "time": -5,
      "extra": [{"x": [1, {"y": null}]}], "VOLUME": "ignored"})");
  EXPECT_EQ(c.time, -5);
  EXPECT_EQ(c.volume, 7.0);
  EXPECT_TRUE(std::signbit(c.open));

  c = read_ok<read_candle>(R"({"time":1,"open":2,"high":3,"low":1,"close":2,"extra":[{"a":[1]}]})");
  EXPECT_EQ(c.volume, 0.0);

  // 2^64 is read as a double for a float field. 1e-400 underflows to +0 and -1e-400 to -0. The
  // smallest subnormal, 5e-324, survives unchanged.
  c = read_ok<read_candle>("[-9223372036854775808, 18446744073709551616, 1e-400, -1e-400, 5e-324, 2]");
  EXPECT_EQ(c.time, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(c.open, 18446744073709551616.0);
  EXPECT_EQ(c.high, 0.0);
  EXPECT_FALSE(std::signbit(c.high));
  EXPECT_TRUE(std::signbit(c.low));
  EXPECT_EQ(c.close, 5e-324);
  EXPECT_EQ(c.volume, 2.0);

  // A single list may mix array-form and object-form candles.
  auto list =
      read_ok<read_candles>("[[1,2,3,4,5],{\"time\":2,\"open\":1,\"high\":1,\"low\":1,\"close\":1,\"volume\":9}]");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].close, 5.0);
  EXPECT_EQ(list[1].time, 2);
  EXPECT_EQ(list[1].volume, 9.0);
}

// The candle list is read through a fast path for its usual forms; read
// element by element through the field table instead, every text must give
// the same records (bit for bit), the same error and the same position.
std::string candles_both_ways_differ(std::string_view text) {
  json::Reader fast(text);
  auto a = read_candles(fast);
  json::Reader slow(text);
  std::vector<Candle> b;
  auto ok = json::read_seq(slow, [&](json::Reader& r) -> std::expected<void, json::Error> {
    auto c = read_candle(r);
    if (!c) return std::unexpected(c.error());
    b.push_back(*c);
    return {};
  });
  // Both reads must succeed or fail together. On failure their errors must compare equal, which
  // includes the position; the displayed texts are returned only for the report.
  if (a.has_value() != ok.has_value()) return "one failed, the other did not";
  if (!a) return a.error() == ok.error() ? "" : a.error().display() + " / " + ok.error().display();
  // Both readers must stop at the same byte, so whatever reads next starts at the same place.
  if (fast.consumed() != slow.consumed()) return "stopped at different bytes";
  if (a->size() != b.size()) return "different counts";
  for (std::size_t i = 0; i < b.size(); ++i) {
    const Candle& x = (*a)[i];
    const Candle& y = b[i];
    // Doubles match when the sign bit and the value match, with two NaNs counted as equal. -0.0
    // against 0.0 is therefore a difference.
    const auto same = [](double u, double v) { return std::signbit(u) == std::signbit(v) && (u == v || (u != u && v != v)); };
    if (x.time != y.time || !same(x.open, y.open) || !same(x.high, y.high) || !same(x.low, y.low) ||
        !same(x.close, y.close) || !same(x.volume, y.volume))
      return "record " + std::to_string(i) + " differs";
  }
  return "";
}

TEST(RecordIo, CandleListFastPathMatchesFieldTable) {
  // deep wraps a valid candle in 126 extra arrays, and the last text adds one more level. Both
  // ways must fail identically on these nested shapes.
  std::string deep(126, '[');
  deep += "[1,2,3,4,5]";
  deep += std::string(126, ']');
  const std::string texts[] = {
      // Usual forms, with and without volume and white space.
      "[[1,2,3,4,5,6],[7,8.5,9,1e2,-0,0.1]]",
      "[ [ 1 , 2 , 3 , 4 , 5 ] ,\n\t{\"time\" : 1 , \"open\":2,\"high\":3,\"low\":4,\"close\":5 ,\"volume\": 6 } ]",
      R"([{"time":-5,"open":100.12345678901234,"high":1.7976931348623157e308,"low":5e-324,"close":-1e-400}])",
      "[[-9223372036854775808,18446744073709551616,123456789012345678901234,0.1e-22,1e23,2]]",
      // Keys in byte order, as the strategy CI writes them.
      R"([{"close":5,"high":3,"low":4,"open":2.25,"time":1,"volume":6},{"close":5,"high":3,"low":4,"open":2,"time":-7}])",
      R"([{"close":5,"high":3,"low":4,"open":2,"time":9223372036854775808}])",
      R"([{"close":5,"high":3,"low":4,"open":2,"time":1.5}])",
      R"([{"close":null,"high":3,"low":4,"open":2,"time":1}])",
      R"([{"close":5,"high":3,"low":4,"open":2}])",
      // Other forms the field table reads.
      R"([{"open":2,"time":1,"high":3,"low":4,"close":5}])",
      R"([{"time":1,"open":2,"high":3,"low":4,"close":5,"extra":[1]}])",
      R"([{"ti\u006de":1,"open":2,"high":3,"low":4,"close":5}])",
      R"([{"time":1,"open":2,"high":3,"low":4,"close":5,"volume":6,"volume":7}])",
      // Faults, each at its own byte.
      "[[1,2,3,4]]", "[[]]", "[[1,2,3,4,5,6,7]]", "[[1.5,2,3,4,5]]", "[[9223372036854775808,2,3,4,5]]",
      "[[1,2,3,4,5,null]]", "[[1,\"2\",3,4,5]]", "[[1,2,3,4,1e999]]", "[[01,2,3,4,5]]", "[[1,2,3,4,5.]]",
      "[[1,2,3,4,5e]]", "[[1,2,3,4,-]]", "[[1,2,3,4,5],]", "[[1,2,3,4,5,]]", "[[1,2,3,4,5 6]]", "[[1,2,3,4,5]x]",
      "[[1,2,3,4,5", "[[1,2,3,4,", "[{\"time\":1,\"open\":2,\"high\":3,\"low\":4}]",
      "[{\"time\":1,\"open\":2,\"high\":3,\"low\":4,\"close\":5,}]", "[{\"time\":1 \"open\":2}]",
      "[{\"time\" 1}]", "[{\"time\":1,\"open\":2,\"high\":3,\"low\":4,\"close\":5", deep, "[" + deep + "]",
  };
  // Every text must come back with an empty report: the successes, type and key faults, number
  // syntax faults, truncations and trailing input alike.
  for (const auto& t : texts) EXPECT_EQ(candles_both_ways_differ(t), "") << t;
}

TEST(RecordIo, TradePrintAndSide) {
  // A side is lowercase "buy" or "sell", either as a string or as an object whose single key maps
  // to null. Other JSON types fail at column 1 with "expected value". A trade print in array form
  // takes 3 or 4 elements. A timestamp may be omitted, but an explicit null is rejected.
  const Case cases[] = {
      {verdict<read_trade_print>, R"({"price": 10, "size": 1, "side": "buy"})", "ok"},
      {verdict<read_trade_print>, R"({"price": 10, "size": 1, "side": "buy", "timestamp": null})",
       "invalid type: null, expected i64 at line 1 column 57"},
      {verdict<read_trade_print>, R"({"price": 10, "size": 1, "side": "BUY"})",
       "unknown variant `BUY`, expected `buy` or `sell` at line 1 column 38"},
      {verdict<read_trade_print>, R"({"price": 10, "size": 1, "side": "Sell"})",
       "unknown variant `Sell`, expected `buy` or `sell` at line 1 column 39"},
      {verdict<read_trade_print>, R"({"price": 10, "size": 1})", "missing field `side` at line 1 column 24"},
      {verdict<read_trade_print>, "[10, 1]",
       "invalid length 2, expected struct TradePrint with 4 elements at line 1 column 7"},
      {verdict<read_trade_print>, R"([10, 1, "sell", 5, 6])", "trailing characters at line 1 column 20"},
      {verdict<read_side>, R"("buy")", "ok"},
      {verdict<read_side>, R"({"sell": null})", "ok"},
      {verdict<read_side>, R"({"hold": null})", "unknown variant `hold`, expected `buy` or `sell` at line 1 column 7"},
      {verdict<read_side>, R"({"sell": 1})", "invalid type: integer `1`, expected unit at line 1 column 10"},
      {verdict<read_side>, "5", "expected value at line 1 column 1"},
      {verdict<read_side>, "true", "expected value at line 1 column 1"},
      {verdict<read_side>, "null", "expected value at line 1 column 1"},
      {verdict<read_side>, R"(["buy"])", "expected value at line 1 column 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.shown) << c.text;

  TradePrint t = read_ok<read_trade_print>(R"({"price": 10, "size": 1, "side": "buy"})");
  EXPECT_EQ(t.price, 10.0);
  EXPECT_EQ(t.size, 1.0);
  EXPECT_EQ(t.side, Side::Buy);
  // An omitted timestamp reads as 0.
  EXPECT_EQ(t.timestamp, 0);
  t = read_ok<read_trade_print>(R"({"price": 10, "size": 1, "side": {"sell": null}})");
  EXPECT_EQ(t.side, Side::Sell);
  t = read_ok<read_trade_print>(R"([10.5, 2, "sell", 77])");
  EXPECT_EQ(t.side, Side::Sell);
  EXPECT_EQ(t.timestamp, 77);
  EXPECT_EQ(read_ok<read_side>(R"({"buy": null})"), Side::Buy);
}

TEST(RecordIo, LevelsAndBooks) {
  // A level is exactly [price, size]. An order book needs both bids and asks. The optional book
  // list accepts null for the whole list, but not for an element.
  const Case cases[] = {
      {verdict<read_level>, "[99, 1]", "ok"},
      {verdict<read_level>, "[99, 1, 0]", "trailing characters at line 1 column 9"},
      {verdict<read_level>, "[99]", "invalid length 1, expected struct Level with 2 elements at line 1 column 4"},
      {verdict<read_level>, R"({"price": 99})", "missing field `size` at line 1 column 13"},
      {verdict<read_levels>, "[[99, 1], [98, 2]]", "ok"},
      {verdict<read_levels>, "[[99, 1], 98]", "invalid type: integer `98`, expected struct Level at line 1 column 12"},
      {verdict<read_order_book>, R"({"bids": [[99, 1]]})", "missing field `asks` at line 1 column 19"},
      {verdict<read_order_book>, R"({"bids": [], "asks": [[101, 2]]})", "ok"},
      {verdict<read_order_book>, R"({"bids": null, "asks": []})",
       "invalid type: null, expected a sequence at line 1 column 13"},
      {verdict<read_order_book>, "[[[99,1]]]",
       "invalid length 1, expected struct OrderBook with 2 elements at line 1 column 10"},
      {verdict<read_optional_books>, "null", "ok"},
      {verdict<read_optional_books>, "[null]", "invalid type: null, expected struct OrderBook at line 1 column 5"},
      {verdict<read_optional_books>, "true", "invalid type: boolean `true`, expected a sequence at line 1 column 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.shown) << c.text;

  // Elements may mix object and array form. In object form, asks may come before bids.
  auto books = read_ok<read_optional_books>(R"([{"asks": [[101, 2], [102, 3]], "bids": []}, [[[99, 1]], [[100, 5]]]])");
  ASSERT_TRUE(books.has_value());
  ASSERT_EQ(books->size(), 2u);
  EXPECT_TRUE((*books)[0].bids.empty());
  ASSERT_EQ((*books)[0].asks.size(), 2u);
  EXPECT_EQ((*books)[0].asks[1].price, 102.0);
  EXPECT_EQ((*books)[0].asks[1].size, 3.0);
  // Levels stay in the order given; ordering is a validation rule.
  ASSERT_EQ((*books)[1].bids.size(), 1u);
  EXPECT_EQ((*books)[1].bids[0].price, 99.0);
  EXPECT_EQ((*books)[1].asks[0].price, 100.0);
  EXPECT_FALSE(read_ok<read_optional_books>("null").has_value());
}

TEST(RecordIo, Trades) {
  // A null or a map in place of an inner trade list is rejected. Only the outer list may be null.
  const Case cases[] = {
      {verdict<read_optional_trades>, R"([[], [[10, 1, "sell"]], null])",
       "invalid type: null, expected a sequence at line 1 column 28"},
      {verdict<read_optional_trades>, R"([[], [[10, 1, "sell"]], {}])",
       "invalid type: map, expected a sequence at line 1 column 25"},
      {verdict<read_optional_trades>, "[[null]]", "invalid type: null, expected struct TradePrint at line 1 column 6"},
      {verdict<read_optional_trades>, "[[10]]",
       "invalid type: integer `10`, expected struct TradePrint at line 1 column 4"},
      {verdict<read_optional_trades>, "null", "ok"},
      {verdict<read_optional_trades>, "[]", "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.shown) << c.text;

  // An empty inner list is kept as an empty bar. Array-form prints without a timestamp read it as
  // 0.
  auto trades = read_ok<read_optional_trades>(
      R"([[], [[10, 1, "sell"], {"side": "buy", "size": 0, "price": 9, "timestamp": 3}]])");
  ASSERT_TRUE(trades.has_value());
  ASSERT_EQ(trades->size(), 2u);
  EXPECT_TRUE((*trades)[0].empty());
  ASSERT_EQ((*trades)[1].size(), 2u);
  EXPECT_EQ((*trades)[1][0].side, Side::Sell);
  EXPECT_EQ((*trades)[1][0].timestamp, 0);
  EXPECT_EQ((*trades)[1][1].price, 9.0);
  EXPECT_EQ((*trades)[1][1].timestamp, 3);
  EXPECT_FALSE(read_ok<read_optional_trades>("null").has_value());
}

TEST(RecordIo, Derivatives) {
  // In array form a tick takes 11 or 12 elements, timestamp being optional. A missing key is
  // reported by the first absent field in declaration order, here mark_price.
  const Case cases[] = {
      {verdict<read_derivs_tick>, "[0.1,1,2,3,4,5,6,7,8,9,10]", "ok"},
      {verdict<read_derivs_tick>, "[0.1,1,2,3,4,5,6,7,8,9]",
       "invalid length 10, expected struct DerivativesTick with 12 elements at line 1 column 23"},
      {verdict<read_derivs_tick>, "[0.1,1,2,3,4,5,6,7,8,9,10,11,12]", "trailing characters at line 1 column 30"},
      {verdict<read_derivs_tick>, R"({"funding_rate": 0.1})", "missing field `mark_price` at line 1 column 21"},
      {verdict<read_optional_derivs>, "null", "ok"},
      {verdict<read_optional_derivs>, "[[0.1,1,2,3,4,5,6,7,8,9,1e400]]", "number out of range at line 1 column 29"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.shown) << c.text;

  // Positions map as funding_rate, mark_price, index_price, futures_price, open_interest,
  // long_size, short_size, taker_buy_volume, taker_sell_volume, long_liquidation,
  // short_liquidation. So futures_price is 3, taker_sell_volume 8 and short_liquidation 10.
  DerivativesTick d = read_ok<read_derivs_tick>("[-0.1,1,2,3,4,5,6,7,8,9,10]");
  EXPECT_EQ(d.funding_rate, -0.1);
  EXPECT_EQ(d.mark_price, 1.0);
  EXPECT_EQ(d.futures_price, 3.0);
  EXPECT_EQ(d.taker_sell_volume, 8.0);
  EXPECT_EQ(d.short_liquidation, 10.0);
  EXPECT_EQ(d.timestamp, 0);
  // In object form the keys may come in any order, and each value lands in its named field.
  d = read_ok<read_derivs_tick>(R"({"timestamp": 5, "short_liquidation": 11, "long_liquidation": 10,
      "taker_sell_volume": 9, "taker_buy_volume": 8, "short_size": 7, "long_size": 6, "open_interest": 5,
      "futures_price": 4, "index_price": 3, "mark_price": 2, "funding_rate": 1})");
  EXPECT_EQ(d.funding_rate, 1.0);
  EXPECT_EQ(d.index_price, 3.0);
  EXPECT_EQ(d.open_interest, 5.0);
  EXPECT_EQ(d.long_size, 6.0);
  EXPECT_EQ(d.short_size, 7.0);
  EXPECT_EQ(d.taker_buy_volume, 8.0);
  EXPECT_EQ(d.long_liquidation, 10.0);
  EXPECT_EQ(d.timestamp, 5);
}

TEST(RecordIo, SectionsAndMembers) {
  // A member in array form takes change and volume, then up to two optional flags. Flags must be
  // JSON booleans, not 0 or 1. A cross-section is [members, timestamp], with the timestamp
  // optional.
  const Case cases[] = {
      {verdict<read_section_member>, "[0.5, 1000]", "ok"},
      {verdict<read_section_member>, "[0.5]",
       "invalid length 1, expected struct CrossSectionMember with 4 elements at line 1 column 5"},
      {verdict<read_section_member>, "[0.5, 1000, true, false, true]", "trailing characters at line 1 column 26"},
      {verdict<read_section_member>, R"({"change": 1, "volume": 2, "new_high": 1})",
       "invalid type: integer `1`, expected a boolean at line 1 column 40"},
      {verdict<read_section_members>, "[]", "ok"},
      {verdict<read_cross_section>, "[[]]", "ok"},
      {verdict<read_cross_section>, "[]",
       "invalid length 0, expected struct CrossSection with 2 elements at line 1 column 2"},
      {verdict<read_cross_section>, R"({"timestamp": 1})", "missing field `members` at line 1 column 16"},
      {verdict<read_optional_sections>, "null", "ok"},
      {verdict<read_optional_sections>, "[null]",
       "invalid type: null, expected struct CrossSection at line 1 column 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.shown) << c.text;

  // Flags left out read as false.
  CrossSectionMember m = read_ok<read_section_member>("[0.5, 1000]");
  EXPECT_EQ(m.change, 0.5);
  EXPECT_EQ(m.volume, 1000.0);
  EXPECT_FALSE(m.new_high || m.new_low || m.above_ma || m.bullish_signal);
  m = read_ok<read_section_member>("[0.5, 1000, true]");
  EXPECT_TRUE(m.new_high);
  EXPECT_FALSE(m.new_low || m.above_ma || m.bullish_signal);
  // Keys spelled like the two flags without JSON form are unknown keys.
  m = read_ok<read_section_member>(
      R"({"change": -1, "volume": 0, "new_low": true, "above_ma": true, "bullish_signal": true})");
  EXPECT_TRUE(m.new_low);
  EXPECT_FALSE(m.new_high || m.above_ma || m.bullish_signal);

  // The third section has only a members list. Its timestamp defaults to 0, and its single member
  // has new_low set from the fourth array element.
  auto sections =
      read_ok<read_optional_sections>(R"([{"members": [[1, 2]], "timestamp": 9}, [[], 3], [[[0, 0, false, true]]]])");
  ASSERT_TRUE(sections.has_value());
  ASSERT_EQ(sections->size(), 3u);
  EXPECT_EQ((*sections)[0].timestamp, 9);
  ASSERT_EQ((*sections)[0].members.size(), 1u);
  EXPECT_EQ((*sections)[0].members[0].volume, 2.0);
  EXPECT_TRUE((*sections)[1].members.empty());
  EXPECT_EQ((*sections)[1].timestamp, 3);
  EXPECT_EQ((*sections)[2].timestamp, 0);
  EXPECT_TRUE((*sections)[2].members[0].new_low);
}

// The list readers slot into a caller's field table.
struct Feeds {
  std::vector<Candle> candles;
  std::optional<std::vector<Candle>> reference;
  std::optional<std::vector<OrderBook>> books;
};
// candles must be present. reference goes through store_optional, so a JSON null leaves it empty.
// books goes through read_optional_books, which handles null itself.
constexpr json::Field<Feeds, json::Reader> FEEDS_FIELDS[] = {
    {"candles", json::Presence::Required, json::store<&Feeds::candles, &read_candles>},
    {"reference", json::Presence::Defaulted, json::store_optional<&Feeds::reference, &read_candles>},
    {"books", json::Presence::Defaulted, json::store<&Feeds::books, &read_optional_books>},
};
// The two names feed the error texts: the first appears in type errors, the second in length
// errors for the array form.
constexpr json::Record<Feeds, json::Reader> FEEDS{"struct Feeds", "struct Feeds with 3 elements", FEEDS_FIELDS};

// Each row checks the read's outcome and, on success, which optional lists ended up set. A null
// for a Defaulted field leaves it empty, and an error inside a nested list is reported at its
// position in the whole text.
TEST(RecordIo, InsideAFieldTable) {
  struct Row {
    const char* text;
    const char* shown;
    bool reference;
    bool books;
  };
  const Row rows[] = {
      {R"({"candles": [[1,2,3,1,2]]})", "ok", false, false},
      {R"({"candles": [], "reference": null, "books": null})", "ok", false, false},
      {R"({"candles": [], "reference": [[1,2,3,1,2]], "books": []})", "ok", true, true},
      {R"({"candles": [], "reference": [null]})", "invalid type: null, expected struct Candle at line 1 column 34",
       false, false},
      {R"({"reference": []})", "missing field `candles` at line 1 column 17", false, false},
  };
  for (const auto& row : rows) {
    json::Reader r(row.text);
    Feeds f{};
    auto ok = json::read_record(r, f, FEEDS);
    EXPECT_EQ(ok ? std::string("ok") : ok.error().display(), row.shown) << row.text;
    if (!ok) continue;
    EXPECT_EQ(f.reference.has_value(), row.reference) << row.text;
    EXPECT_EQ(f.books.has_value(), row.books) << row.text;
  }
}

}  // namespace
}  // namespace velmor::core
