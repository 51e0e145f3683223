/*
 * Drives run_request end to end, from request text to result text, and pins its output byte for
 * byte. Small helpers build the pieces: a strategy with extra members spliced in, flat candles, a
 * request object and the trades slice of a result. The tests cover the default output, fees, every
 * metric, order types, risk exits, funding, and non-finite values written as null. They also cover
 * the order in which input errors are reported, and that a run gives the same text on repeat,
 * across threads and through a reused RunScratch, including its buffer reuse.
 */
#include "backtest/request.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <thread>
#include <vector>

namespace velmor::backtest {
namespace request_test {

// A strategy with the given members spliced in after the required ones.
std::string spec(std::string entry, std::string exit, std::string extra = "",
                 std::string sizing = R"({"type":"fixed_qty","qty":1})") {
  // The required members come first. extra is joined after sizing with a comma, so it must be one
  // or more complete members.
  std::string s = R"({"symbol":"BTC","timeframe":"1h","indicators":{},"entry":)" + entry + R"(,"exit":)" + exit +
                  R"(,"sizing":)" + sizing;
  if (!extra.empty()) s += "," + extra;
  return s + "}";
}

// An empty any-of is never true and an empty all-of always is, so these make rules that never or
// always fire, as the quiet and one-trade runs show.
const std::string kNever = R"({"any":[]})";
const std::string kAlways = R"({"all":[]})";
const std::string kClose = R"("execution":{"fill_timing":"close"})";

// std::to_chars without a format writes the shortest text that reads back to the same value, so
// numbers placed in requests and error messages round-trip exactly.
template <class T>
std::string text_of(T v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Each bar has open, high, low and close equal to the given close and a volume of 1000, at times
// 0, 60, 120 and so on. For example, {100, 110} gives
// [[0,100,100,100,100,1000],[60,110,110,110,110,1000]].
std::string flat_candles(std::initializer_list<double> closes) {
  std::string s = "[";
  std::int64_t t = 0;
  for (double c : closes) {
    if (s.size() > 1) s += ",";
    const std::string p = text_of(c);
    s += "[";
    s += text_of(t);
    for (int k = 0; k < 4; ++k) s += "," + p;
    s += ",1000]";
    t += 60;
  }
  return s + "]";
}

std::string request(const std::string& spec_text, const std::string& candles, const std::string& extra = "") {
  std::string s = R"({"spec":)" + spec_text + R"(,"candles":)" + candles;
  if (!extra.empty()) s += "," + extra;
  return s + "}";
}

std::string run_ok(const std::string& text) {
  auto r = run_request(text);
  // On failure, the error text is attached to the failed check and an empty string is returned, so
  // later comparisons fail rather than dereference a missing value.
  EXPECT_TRUE(r) << (r ? "" : r.error().display());
  return r ? *r : std::string();
}

std::string run_err(const std::string& text) {
  auto r = run_request(text);
  EXPECT_FALSE(r);
  // A success returns "ok", which never equals an error message, so an unexpected success shows up
  // in the comparison.
  return r ? std::string("ok") : r.error().display();
}

// The text between "trades": and ,"equity".
std::string trades_of(const std::string& out) {
  const auto a = out.find("\"trades\":");
  const auto b = out.find(",\"equity\":");
  if (a == std::string::npos || b == std::string::npos) return out;
  // 9 is the length of "trades":, so the slice starts at the opening bracket. If either marker is
  // absent, the whole text comes back so the mismatch is visible.
  return out.substr(a + 9, b - a - 9);
}

TEST(RunRequest, QuietRunWithDefaults) {
  // Two bars and no trades show every default, including a capital of 10000 and one equity point
  // per candle.
  const auto text = request(spec(kNever, kNever), "[[0,1,1,1,1,0],[60,2,2,2,2,0]]");
  EXPECT_EQ(run_ok(text),
            R"({"schema_version":1,"symbol":"BTC","timeframe":"1h","metrics":{"pnl":0.0,"return_pct":0.0,"sharpe":0.0,)"
            R"("sortino":0.0,"calmar":0.0,"max_drawdown":0.0,"win_rate":0.0,"profit_factor":0.0,"num_trades":0},)"
            R"("trades":[],"equity":[{"time":0,"equity":10000.0},{"time":60,"equity":10000.0}],"fees_paid":0.0,)"
            R"("initial_capital":10000.0})");
  // The array form, an ignored key and null feeds read the same.
  std::string same = "[";
  // A two-element array of spec and candles reads the same as the object form, while a one-element
  // array is refused, as ChecksInOrder shows.
  same += spec(kNever, kNever);
  same += ",[[0,1,1,1,1,0],[60,2,2,2,2,0]]]";
  EXPECT_EQ(run_ok(same), run_ok(text));
  EXPECT_EQ(run_ok(request(spec(kNever, kNever), "[[0,1,1,1,1,0],[60,2,2,2,2,0]]",
                           R"("derivs":null,"books":null,"whatever":[1,{"a":2}])")),
            run_ok(text));
}

TEST(RunRequest, OneTradeWithFees) {
  // Fraction 1 of 10000 at 100 buys 100 units. Taker 10 bps charges 10 on entry and 11 on the exit
  // at 110, 21 in all, leaving the trade 1000 - 21 = 979. With no losing trade and no drawdown,
  // profit_factor and calmar are written null.
  const auto s = spec(kAlways, R"({"gt":[{"price":"close"},105]})", std::string(R"("costs":{"taker_bps":10},)") + kClose,
                      R"({"type":"fixed_fraction","fraction":1})");
  EXPECT_EQ(run_ok(request(s, flat_candles({100, 110}))),
            R"({"schema_version":1,"symbol":"BTC","timeframe":"1h","metrics":{"pnl":990.0,"return_pct":9.9,)"
            R"("sharpe":0.0,"sortino":0.0,"calmar":null,"max_drawdown":0.0,"win_rate":100.0,"profit_factor":null,)"
            R"("num_trades":1},"trades":[{"entry_time":0,"exit_time":60,"entry_price":100.0,"exit_price":110.0,)"
            R"("qty":100.0,"pnl":979.0,"return_pct":9.790000000000001,"reason":"signal"}],)"
            R"("equity":[{"time":0,"equity":10000.0},{"time":60,"equity":10990.0}],"fees_paid":21.0,)"
            R"("initial_capital":10000.0})");
}

TEST(RunRequest, EveryMetric) {
  // Buy 10 below 100, sell above 100, at the close: three trades, two wins.
  const auto s = spec(R"({"lt":[{"price":"close"},100]})", R"({"gt":[{"price":"close"},100]})", kClose,
                      R"({"type":"fixed_qty","qty":10})");
  // Entries come at 95, 98 and 99, and exits at 105, at 101 and at the end at 97. That gives 100 +
  // 30 - 20 = 110, a profit factor of 130 / 20 = 6.5 and two wins of three. The drawdown is the
  // fall from 10100 to 10020 while holding through 90: 80 / 10100 = 0.792%.
  EXPECT_EQ(
      run_ok(request(s, flat_candles({100, 95, 105, 98, 90, 101, 99, 97}))),
      R"({"schema_version":1,"symbol":"BTC","timeframe":"1h","metrics":{"pnl":110.0,"return_pct":1.0999999999999999,)"
      R"("sharpe":0.255117030050692,"sortino":0.5131538385237571,"calmar":1.3887499999999997,)"
      R"("max_drawdown":0.7920792079207921,"win_rate":66.66666666666666,"profit_factor":6.5,"num_trades":3},)"
      R"("trades":[{"entry_time":60,"exit_time":120,"entry_price":95.0,"exit_price":105.0,"qty":10.0,"pnl":100.0,)"
      R"("return_pct":10.526315789473683,"reason":"signal"},{"entry_time":180,"exit_time":300,"entry_price":98.0,)"
      R"("exit_price":101.0,"qty":10.0,"pnl":30.0,"return_pct":3.061224489795918,"reason":"signal"},)"
      R"({"entry_time":360,"exit_time":420,"entry_price":99.0,"exit_price":97.0,"qty":10.0,"pnl":-20.0,)"
      R"("return_pct":-2.0202020202020203,"reason":"end"}],"equity":[{"time":0,"equity":10000.0},)"
      R"({"time":60,"equity":10000.0},{"time":120,"equity":10100.0},{"time":180,"equity":10100.0},)"
      R"({"time":240,"equity":10020.0},{"time":300,"equity":10130.0},{"time":360,"equity":10130.0},)"
      R"({"time":420,"equity":10110.0}],"fees_paid":0.0,"initial_capital":10000.0})");
}

TEST(RunRequest, OnlyLosingTradesGiveNegativeZeroProfitFactor) {
  // Bought at 100 and still held at 90 on the last bar: one losing trade and no winner, written as
  // win_rate 0.0 and a profit_factor of -0.0 with its sign kept.
  const auto s = spec(kAlways, kNever, kClose);
  const auto out = run_ok(request(s, flat_candles({100, 90})));
  EXPECT_NE(out.find(R"("win_rate":0.0,"profit_factor":-0.0,"num_trades":1)"), std::string::npos) << out;
}

struct TradeCase {
  const char* name;
  std::string spec_text;
  std::string candles;
  std::string feeds;
  std::string trades;
};

TEST(RunRequest, OrdersRiskExitsAndCosts) {
  // Maker 20 bps and taker 10 bps differ, so each case shows which fee applies. In the limit long,
  // the order 1% below 100 is reached by the low of 98.5 and fills at 99. Fees are 0.198 on entry
  // and 0.1 on the end exit at 100, leaving 1 - 0.298 = 0.702.
  const std::string next_fees = R"("costs":{"maker_bps":20,"taker_bps":10})";
  // In the liquidation case, fraction 5 at leverage 5 buys 500 units at 100. The position closes
  // at 80, a fifth below entry, where the loss of 20 per unit takes all 10000. In the stop-loss
  // case, both levels lie inside one bar's range, and the stop at 95 is expected.
  const TradeCase cases[] = {
      {"market order after two bars of latency",
       spec(R"({"gt":[{"price":"close"},100.5]})", kNever, R"("execution":{"latency_bars":2})"),
       flat_candles({100, 101, 100.25, 100.5, 100.75}), "",
       R"([{"entry_time":240,"exit_time":240,"entry_price":100.75,"exit_price":100.75,"qty":1.0,"pnl":0.0,)"
       R"("return_pct":0.0,"reason":"end"}])"},
      {"limit long pays the maker fee",
       spec(kAlways, kNever, next_fees + R"(,"execution":{"order_type":"limit","limit_offset_pct":-1})"),
       "[[0,100,100,100,100,1],[60,100,101,98.5,100,1]]", "",
       R"([{"entry_time":60,"exit_time":60,"entry_price":99.0,"exit_price":100.0,"qty":1.0,)"
       R"("pnl":0.7020000000000001,"return_pct":0.7090909090909091,"reason":"end"}])"},
      {"stop long",
       spec(kAlways, kNever, next_fees + R"(,"execution":{"order_type":"stop","stop_offset_pct":1})"),
       "[[0,100,100,100,100,1],[60,100,102,99,101,1]]", "",
       R"([{"entry_time":60,"exit_time":60,"entry_price":101.0,"exit_price":101.0,"qty":1.0,"pnl":-0.202,)"
       R"("return_pct":-0.2,"reason":"end"}])"},
      {"stop limit long opening between its levels",
       spec(kAlways, kNever,
            next_fees + R"(,"execution":{"order_type":"stop_limit","stop_offset_pct":1,"limit_offset_pct":1.5})"),
       "[[0,100,100,100,100,1],[60,101.2,102,100,101,1]]", "",
       R"([{"entry_time":60,"exit_time":60,"entry_price":101.2,"exit_price":101.0,"qty":1.0,)"
       R"("pnl":-0.4022000000000029,"return_pct":-0.3974308300395285,"reason":"end"}])"},
      {"limit short pays the maker fee",
       spec(kNever, kNever, next_fees + R"(,"short_entry":{"all":[]},"execution":{"order_type":"limit","limit_offset_pct":1})"),
       "[[0,100,100,100,100,1],[60,100,102,99,100,1]]", "",
       R"([{"entry_time":60,"exit_time":60,"entry_price":101.0,"exit_price":100.0,"qty":-1.0,)"
       R"("pnl":0.6980000000000001,"return_pct":0.6910891089108911,"reason":"end"}])"},
      {"stop short fills at a gap open",
       spec(kNever, kNever, next_fees + R"(,"short_entry":{"all":[]},"execution":{"order_type":"stop","stop_offset_pct":-1})"),
       "[[0,100,100,100,100,1],[60,97,98,96,97,1]]", "",
       R"([{"entry_time":60,"exit_time":60,"entry_price":97.0,"exit_price":97.0,"qty":-1.0,"pnl":-0.194,)"
       R"("return_pct":-0.2,"reason":"end"}])"},
      {"stop limit short",
       spec(kNever, kNever,
            next_fees + R"(,"short_entry":{"all":[]},"execution":{"order_type":"stop_limit","stop_offset_pct":-1,)"
                        R"("limit_offset_pct":-1.5})"),
       "[[0,100,100,100,100,1],[60,100,101,98,99,1]]", "",
       R"([{"entry_time":60,"exit_time":60,"entry_price":99.0,"exit_price":99.0,"qty":-1.0,"pnl":-0.198,)"
       R"("return_pct":-0.2,"reason":"end"}])"},
      {"stop loss before take profit",
       spec(R"({"eq":[{"price":"close"},100]})", kNever,
            std::string(R"("risk":{"stop_loss_pct":5,"take_profit_pct":5},)") + kClose),
       "[[0,100,100,100,100,1],[60,100,110,90,99,1]]", "",
       R"([{"entry_time":0,"exit_time":60,"entry_price":100.0,"exit_price":95.0,"qty":1.0,"pnl":-5.0,)"
       R"("return_pct":-5.0,"reason":"stop_loss"}])"},
      {"liquidation at its own price",
       spec(R"({"eq":[{"price":"close"},100]})", kNever,
            std::string(R"("risk":{"max_leverage":5,"liquidation":true},)") + kClose,
            R"({"type":"fixed_fraction","fraction":5})"),
       "[[0,100,100,100,100,1],[60,70,75,60,70,1]]", "",
       R"([{"entry_time":0,"exit_time":60,"entry_price":100.0,"exit_price":80.0,"qty":500.0,"pnl":-10000.0,)"
       R"("return_pct":-20.0,"reason":"liquidation"}])"},
      {"spread slippage from the book",
       spec(R"({"eq":[{"price":"close"},100]})", kNever,
            std::string(R"("costs":{"slippage":{"type":"spread"}},)") + kClose),
       flat_candles({100, 100}),
       R"("books":[{"bids":[[99,1]],"asks":[[101,1]]},{"bids":[[99,1]],"asks":[[101,1]]}])",
       R"([{"entry_time":0,"exit_time":60,"entry_price":101.0,"exit_price":100.0,"qty":1.0,"pnl":-1.0,)"
       R"("return_pct":-0.9900990099009901,"reason":"end"}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the trades slice is compared, so each case pins fills, quantities, fees and exit
    // reasons without the metrics.
    EXPECT_EQ(trades_of(run_ok(request(c.spec_text, c.candles, c.feeds))), c.trades);
  }
}

TEST(RunRequest, FundingFromTheDerivativesFeed) {
  // Funding on 10 units at 100 with rate 0.001 costs 1. Equity drops to 9999 and fees_paid is 1,
  // while the trade's own pnl stays 0.
  const auto s = spec(R"({"eq":[{"price":"close"},100]})", kNever, std::string(R"("costs":{"funding":true},)") + kClose,
                      R"({"type":"fixed_qty","qty":10})");
  const std::string tick =
      R"({"funding_rate":0.001,"mark_price":100,"index_price":100,"futures_price":100,"open_interest":1,)"
      R"("long_size":1,"short_size":1,"taker_buy_volume":1,"taker_sell_volume":1,"long_liquidation":1,)"
      R"("short_liquidation":1,"timestamp":0})";
  const auto out = run_ok(request(s, flat_candles({100, 100}), R"("derivs":[)" + tick + "," + tick + "]"));
  EXPECT_NE(out.find(R"("equity":[{"time":0,"equity":10000.0},{"time":60,"equity":9999.0}],"fees_paid":1.0,)"),
            std::string::npos)
      << out;
  // The trade's pnl leaves the funding out.
  EXPECT_NE(out.find(R"("pnl":0.0,"return_pct":0.0,"reason":"end")"), std::string::npos) << out;
}

TEST(RunRequest, NonFiniteValuesAreWrittenNull) {
  // An unbounded leverage turns the size infinite: equity becomes NaN.
  const auto s = spec(kAlways, kNever, std::string(R"("risk":{"max_leverage":1e308},)") + kClose,
                      R"({"type":"fixed_qty","qty":1e10})");
  // 1e10 units at 1e300 is past the largest double, so the size and everything derived from it are
  // non-finite. Each such field is written null, while sortino and calmar here come out 0.0.
  const auto out = run_ok(request(s, "[[0,1e300,1e300,1e300,1e300,1],[60,1e300,1e300,1e300,1e300,1]]"));
  EXPECT_NE(out.find(R"("equity":[{"time":0,"equity":10000.0},{"time":60,"equity":null}])"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("metrics":{"pnl":null,"return_pct":null,"sharpe":null,"sortino":0.0,"calmar":0.0,)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(R"("qty":null,"pnl":null,"return_pct":null,"reason":"end")"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("fees_paid":null)"), std::string::npos) << out;
}

TEST(RunRequest, ChecksInOrder) {
  const auto good = spec(kNever, kNever);
  // The same strategy with an unsupported spec_version inserted as its first member.
  const auto bad_version = R"({"spec_version":2,)" + good.substr(1);
  const auto spread = spec(kNever, kNever, R"("costs":{"slippage":{"type":"spread"}})");
  const auto funding = spec(kNever, kNever, R"("costs":{"funding":true})");
  const auto five = flat_candles({1, 2, 3, 4, 5});
  const std::string books3 = R"("books":[{"bids":[],"asks":[]},{"bids":[],"asks":[]},{"bids":[],"asks":[]}])";
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // Pairs of faults pin the order. A bad version, or a spread without books, is reported even with
  // no candles, so strategy checks come before the candle count. With both books and reference
  // mis-sized, the reference is the one named. Parse-error columns are computed from text lengths:
  // the whole text for the short array and the missing field, up to the second capital key for the
  // duplicate, and the null just before the closing brace.
  const Case cases[] = {
      {"array form too short", "[" + good + "]",
       "invalid strategy spec: invalid length 1, expected struct RunRequest with 8 elements at line 1 column " +
           text_of(good.size() + 2)},
      {"no candles", request(good, "[]"), "invalid input data: no candles"},
      {"strategy before candles", request(bad_version, "[]"),
       "invalid strategy spec: spec_version 2 is not supported; this build reads 1..=1"},
      {"spread without books, before candles", request(spread, "[]"),
       "invalid strategy spec: costs.slippage spread needs an order-book feed; without one every fill              "
       "would be priced at zero slippage"},
      {"funding without derivs", request(funding, five),
       "invalid strategy spec: costs.funding needs a derivatives feed; without one no funding would be              "
       "charged at all"},
      {"books length", request(good, five, books3), "invalid input data: books feed length 3 does not match 5 candles"},
      {"reference first", request(good, five, books3 + R"(,"reference":[[0,1,1,1,1,1]])"),
       "invalid input data: reference feed length 1 does not match 5 candles"},
      {"repeated capital", request(good, five, R"("capital":1,"capital":2)"),
       "invalid strategy spec: duplicate field `capital` at line 1 column " +
           text_of((R"({"spec":)" + good + R"(,"candles":)" + five + R"(,"capital":1,"capital")").size())},
      {"capital null", request(good, five, R"("capital":null)"),
       "invalid strategy spec: invalid type: null, expected f64 at line 1 column " +
           text_of(request(good, five, R"("capital":null)").size() - 1)},
      {"missing candles", R"({"spec":)" + good + "}",
       "invalid strategy spec: missing field `candles` at line 1 column " + text_of(good.size() + 9)},
      {"unknown indicator",
       request(R"({"symbol":"BTC","timeframe":"1h","indicators":{"x":{"type":"Nope"}},"entry":{"any":[]},)"
               R"("exit":{"any":[]},"sizing":{"type":"fixed_qty","qty":1}})",
               five),
       "unknown indicator type: Nope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run_err(c.text), c.error);
  }
}

TEST(RunRequest, HugeLookBackOnTenCandles) {
  // A look-back far beyond the ten candles never has a value, so the entry never fires and the run
  // still writes equity through the last bar at 540.
  const auto s = spec(R"({"gt":[{"price":"close"},{"prev":[{"price":"close"},4294967295]}]})", kNever);
  const auto out = run_ok(request(s, flat_candles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
  EXPECT_NE(out.find(R"("trades":[])"), std::string::npos);
  EXPECT_NE(out.find(R"({"time":540,"equity":10000.0}])"), std::string::npos);
}

TEST(RunRequest, SameTextEveryTimeAndOnEveryThread) {
  const auto s = spec(R"({"lt":[{"price":"close"},100]})", R"({"gt":[{"price":"close"},100]})",
                      R"("costs":{"taker_bps":7.5,"slippage":{"type":"fixed_bps","bps":3}},"risk":{"trailing_stop_pct":4})",
                      R"({"type":"fixed_fraction","fraction":0.5})");
  // 400 bars open within 100 ± 7 in a repeating pattern, with high and low 2 either side and the
  // close 0.5 above the open, so the rules trade several times.
  std::string candles = "[";
  for (int i = 0; i < 400; ++i) {
    const double c = 100.0 + 7.0 * ((i * 37 % 23) - 11) / 11.0;
    if (i) candles += ",";
    candles += "[";
    candles += text_of(i);
    for (double v : {c, c + 2, c - 2, c + 0.5}) {
      candles += ",";
      candles += text_of(v);
    }
    candles += ",10]";
  }
  candles += "]";
  const auto text = request(s, candles);
  const auto first = run_ok(text);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(trades_of(first), "[]");
  EXPECT_EQ(run_ok(text), first);
  std::vector<std::string> outs(6);
  std::vector<std::thread> threads;
  // Six concurrent runs of the same text are each expected to give exactly the first run's text.
  for (auto& o : outs) threads.emplace_back([&o, &text] { o = *run_request(text); });
  for (auto& t : threads) t.join();
  for (const auto& o : outs) EXPECT_EQ(o, first);

  // A scratch kept from call to call: the same text, written into the
  // storage of the call before, whichever request ran in it last.
  RunScratch scratch;
  const auto short_text = request(s, flat_candles({100, 101, 99}));
  // One scratch serves the long text, then the short one, then the long one again, and each answer
  // matches a run without a scratch.
  for (const std::string* t : {&text, &short_text, &text}) {
    auto r = run_request(*t, scratch);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, run_ok(*t));
  }
  // The candles of the entry the last run used.
  const auto latest = [&scratch] {
    const auto& k = scratch.candle_texts;
    // Of the first two kept candle entries, the one with the higher last_run is the one the latest
    // call used.
    return (k[0].last_run > k[1].last_run ? k[0] : k[1]).candles.data();
  };
  ASSERT_TRUE(run_request(text, scratch, CodePath::Baseline).has_value());
  const char* result_storage = scratch.result.data();
  const core::Candle* candle_storage = latest();
  const EquityPoint* equity_storage = scratch.equity.data();
  ASSERT_TRUE(run_request(text, scratch, CodePath::Baseline).has_value());
  // Repeating the same text on the Baseline path leaves the result, candle and equity buffers at
  // the same addresses, so the second run reused the storage rather than allocating anew.
  EXPECT_EQ(scratch.result.data(), result_storage);
  EXPECT_EQ(latest(), candle_storage);
  EXPECT_EQ(scratch.equity.data(), equity_storage);
  // A failing request through the same scratch reports the same error as without one.
  EXPECT_EQ(run_request(request(s, "[]"), scratch).error().display(), "invalid input data: no candles");
}

// Candles kept by their text: whatever mix of repeated, new and failing
// requests a scratch serves, each answer is that of a fresh run.
TEST(RunRequest, KeptCandleTextsNeverChangeAnAnswer) {
  // Enter when the close crosses above the close before it, and leave when it falls below that
  // close, both filled at the close.
  const std::string s = spec(R"({"cross_above":[{"price":"close"},{"prev":[{"price":"close"},1]}]})",
                            R"({"lt":[{"price":"close"},{"prev":[{"price":"close"},1]}]})", kClose);
  const std::string a = request(s, flat_candles({100, 99, 101, 103, 98, 104, 97, 105}));
  const std::string b = request(s, flat_candles({100, 101, 99, 102, 98, 103}));
  const std::string c = request(s, flat_candles({50, 51, 52, 49, 53}));
  // a's candles with one close changed, and with white space inside the list
  const std::string a_changed = request(s, flat_candles({100, 99, 102, 103, 98, 104, 97, 105}));
  // Same values as a, but a space after the opening bracket makes the text differ while the
  // candles do not.
  const std::string a_spaced = request(s, "[ " + flat_candles({100, 99, 101, 103, 98, 104, 97, 105}).substr(1));
  // a's candles under a strategy the engine refuses
  const std::string a_bad =
      request(spec(R"({"gt":["nothing",1]})", kNever), flat_candles({100, 99, 101, 103, 98, 104, 97, 105}));
  for (CodePath path : {CodePath::Baseline, CodePath::Wide}) {
    RunScratch scratch;
    // The order mixes repeats, new texts, a refused strategy on a's candles, and texts alike in
    // values or spacing, so candles wrongly kept from an earlier request would change an answer.
    for (const std::string* t : {&a, &b, &a, &c, &a, &a_bad, &a, &a_changed, &a, &a_spaced, &b, &c, &b, &a}) {
      const auto fresh = run_request(*t);
      const auto kept = run_request(*t, scratch, path);
      // Success and failure must agree before the texts or error messages are compared.
      ASSERT_EQ(fresh.has_value(), kept.has_value()) << *t;
      if (fresh) {
        EXPECT_EQ(*kept, *fresh) << *t;
      } else {
        EXPECT_EQ(kept.error().display(), fresh.error().display());
      }
    }
  }
}

}  // namespace
}  // namespace velmor::backtest
