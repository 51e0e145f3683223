/*
 * Checks the JSON readers for the sizing, costs, risk and execution settings against two kinds of
 * table. One kind lists accepted texts with the record each must produce. The other lists rejected
 * texts with the exact message, line and column each must give. A shared check template runs every
 * table through read, which parses one value with the given reader function and then calls
 * finish(). Accepted inputs cover the object form, with keys in any order and unknown keys
 * skipped, and the positional array form. Rejected inputs cover wrong types, missing, duplicate
 * and unknown fields, bad tags and out-of-range numbers.
 */
#include "backtest/settings_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmor::backtest {
namespace settings_reader_test {

// Both failures become display strings, so cases compare plain text. If the reader fails, this
// returns before finish() is called, so that error is the one compared; a value is returned only
// when finish() also succeeds.
template <class T>
std::expected<T, std::string> read(std::string_view text, std::expected<T, json::Error> (*fn)(json::Reader&)) {
  json::Reader r(text);
  auto v = fn(r);
  if (!v) return std::unexpected(v.error().display());
  if (auto ok = r.finish(); !ok) return std::unexpected(ok.error().display());
  return std::move(*v);
}

// An accepted case: the JSON text and the record the result must compare equal to with operator==.
template <class T>
struct Ok {
  const char* text;
  T want;
};
// A rejected case: the JSON text and the full display string expected, including its trailing line
// and column position.
struct Bad {
  const char* text;
  std::string want;
};

// Runs the accepted cases, then the rejected ones, with the same reader. ASSERT inside the loops
// returns from check at the first case that reads the wrong way, because the missing value or
// error could not be dereferenced. EXPECT_EQ only records a mismatch and goes on. Every failure
// prints the input text so the case can be found.
template <class T>
void check(std::expected<T, json::Error> (*fn)(json::Reader&), std::span<const Ok<T>> oks, std::span<const Bad> bads) {
  for (const auto& c : oks) {
    auto got = read(c.text, fn);
    ASSERT_TRUE(got.has_value()) << c.text << ": " << got.error();
    EXPECT_EQ(*got, c.want) << c.text;
  }
  for (const auto& c : bads) {
    auto got = read(c.text, fn);
    ASSERT_FALSE(got.has_value()) << c.text;
    EXPECT_EQ(got.error(), c.want) << c.text;
  }
}

using SK = Sizing::Kind;
// Shared by every unknown-tag message for Sizing; the variants must appear in exactly this order
// and spelling.
const std::string kSizingList =
    "one of `fixed_fraction`, `fixed_qty`, `fixed_cash`, `vol_target`, `risk_per_trade`";

// Each Sizing compares as {kind, amount, lookback}. The amount takes fraction, qty, cash,
// target_vol or risk_pct depending on the kind. lookback stays 0 except for vol_target.
TEST(SettingsReader, Sizing) {
  // In the array form the tag comes first, then the variant's fields in order, with target_vol
  // before lookback. 4294967295 is the largest lookback a u32 holds and is accepted. A negative
  // qty and unknown keys with nested values are accepted as they stand.
  const Ok<Sizing> oks[] = {
      {R"({"type": "fixed_fraction", "fraction": 1})", {SK::FixedFraction, 1.0, 0}},
      {R"({"fraction": 0.5, "type": "fixed_fraction"})", {SK::FixedFraction, 0.5, 0}},
      {R"({"qty": -2, "junk": [1, {"a": null}], "type": "fixed_qty"})", {SK::FixedQty, -2.0, 0}},
      {R"(["fixed_cash", 1000])", {SK::FixedCash, 1000.0, 0}},
      {R"({"type": "vol_target", "lookback": 20, "target_vol": 0.15})", {SK::VolTarget, 0.15, 20}},
      {R"(["vol_target", 0.15, 4294967295])", {SK::VolTarget, 0.15, 4294967295u}},
      {R"({"type": "vol_target", "target_vol": 1, "lookback": 0})", {SK::VolTarget, 1.0, 0}},
      {R"({"risk_pct": 1e-3, "type": "risk_per_trade"})", {SK::RiskPerTrade, 0.001, 0}},
  };
  // A bare tag string or a scalar is not a Sizing. Array length errors count only elements after
  // the tag: ["fixed_cash"] has 0 of 1, while ["fixed_cash", 1000, 5] reports 2. lookback must be
  // a JSON integer inside the u32 range, so 20.0 and -0 fail as floats, and -1 and 4294967296 fail
  // as out of range. 1e400 overflows f64 before any type check.
  const Bad bads[] = {
      {R"("fixed_qty")", "invalid type: string \"fixed_qty\", expected internally tagged enum Sizing at line 1 column 11"},
      {"null", "invalid type: null, expected internally tagged enum Sizing at line 1 column 4"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Sizing at line 1 column 1"},
      {R"({"qty": 1})", "missing field `type` at line 1 column 10"},
      {"[]", "missing field `type` at line 1 column 2"},
      {R"({"type": "fixed_qty", "type": "fixed_qty", "qty": 1})", "duplicate field `type` at line 1 column 28"},
      {R"({"type": "Fixed_Qty", "qty": 1})", "unknown variant `Fixed_Qty`, expected " + kSizingList + " at line 1 column 20"},
      {R"({"type": 1, "qty": 1})", "invalid type: integer `1`, expected variant identifier at line 1 column 10"},
      {R"(["nope", 1])", "unknown variant `nope`, expected " + kSizingList + " at line 1 column 7"},
      // The tag is checked before any field, wherever it stands.
      {R"({"qty": "x", "type": "nope"})", "unknown variant `nope`, expected " + kSizingList + " at line 1 column 27"},
      {R"({"qty": "x", "type": "fixed_qty"})", "invalid type: string \"x\", expected f64 at line 1 column 33"},
      {R"({"type": "fixed_cash", "cash": null})", "invalid type: null, expected f64 at line 1 column 36"},
      {R"({"type": "fixed_cash", "cash": 1, "cash": 2})", "duplicate field `cash` at line 1 column 44"},
      {R"({"type": "fixed_cash"})", "missing field `cash` at line 1 column 22"},
      {R"({"type": "vol_target"})", "missing field `target_vol` at line 1 column 22"},
      {R"({"type": "vol_target", "target_vol": 1})", "missing field `lookback` at line 1 column 39"},
      {R"(["fixed_cash"])", "invalid length 0, expected struct variant Sizing::FixedCash with 1 element at line 1 column 14"},
      {R"(["fixed_cash", 1000, 5])", "invalid length 2, expected 1 element in sequence at line 1 column 23"},
      {R"(["vol_target", 0.15])", "invalid length 1, expected struct variant Sizing::VolTarget with 2 elements at line 1 column 20"},
      {R"(["vol_target", 0.15, 20, 1])", "invalid length 3, expected 2 elements in sequence at line 1 column 27"},
      {R"(["fixed_qty", "x", 5])", "invalid type: string \"x\", expected f64 at line 1 column 21"},
      {R"({"type": "vol_target", "target_vol": 1, "lookback": 20.0})",
       "invalid type: floating point `20.0`, expected u32 at line 1 column 57"},
      {R"({"type": "vol_target", "target_vol": 1, "lookback": -0})",
       "invalid type: floating point `-0.0`, expected u32 at line 1 column 55"},
      {R"({"type": "vol_target", "target_vol": 1, "lookback": -1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 55"},
      {R"({"type": "vol_target", "target_vol": 1, "lookback": 4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 63"},
      {R"({"type": "vol_target", "target_vol": 1, "lookback": null})",
       "invalid type: null, expected u32 at line 1 column 57"},
      {R"({"type": "fixed_qty", "qty": 1e400})", "number out of range at line 1 column 34"},
  };
  // The template argument is explicit because T cannot be deduced from a plain array passed to a
  // std::span<const Ok<T>> parameter.
  check<Sizing>(&read_sizing, oks, bads);
}

// Costs compares as {maker_bps, taker_bps, slippage, funding}, and slippage as {kind, value}.
TEST(SettingsReader, CostsAndSlippage) {
  using L = Slippage::Kind;
  // Every Costs field is optional: {} and [] both give the default record, and a short array fills
  // only the leading fields. The spread variant carries no number, so a bps key beside it is
  // skipped like any unknown key and its value stays 0.
  const Ok<Costs> oks[] = {
      {"{}", {}},
      {"[]", {}},
      {"[1, 2]", {1.0, 2.0, {L::FixedBps, 0.0}, false}},
      {R"({"funding": true, "slippage": {"bps": 3, "type": "fixed_bps"}, "other": null})",
       {0.0, 0.0, {L::FixedBps, 3.0}, true}},
      {R"({"slippage": {"type": "spread", "bps": 5}})", {0.0, 0.0, {L::Spread, 0.0}, false}},
      {R"({"slippage": ["spread"]})", {0.0, 0.0, {L::Spread, 0.0}, false}},
      {R"([0, 0, ["volume_impact", 0.1], false])", {0.0, 0.0, {L::VolumeImpact, 0.1}, false}},
  };
  // Slippage given as null is rejected rather than treated as absent. The array form holds at most
  // four elements. funding takes only true or false, not 1. ["spread", 5] fails because spread
  // takes no fields, while fixed_bps and volume_impact each need one. Tags are case-sensitive and
  // must sit in an object or array, never a bare string.
  const Bad bads[] = {
      {"null", "invalid type: null, expected struct Costs at line 1 column 4"},
      {R"("x")", "invalid type: string \"x\", expected struct Costs at line 1 column 3"},
      {"[1, 2, null, false, 5]", "invalid type: null, expected internally tagged enum Slippage at line 1 column 11"},
      {R"([1, 2, ["spread"], false, 5])", "trailing characters at line 1 column 27"},
      {R"({"maker_bps": 1, "maker_bps": 1})", "duplicate field `maker_bps` at line 1 column 28"},
      {R"({"taker_bps": null})", "invalid type: null, expected f64 at line 1 column 18"},
      {R"({"funding": null})", "invalid type: null, expected a boolean at line 1 column 16"},
      {R"({"funding": 1})", "invalid type: integer `1`, expected a boolean at line 1 column 13"},
      {R"({"slippage": ["spread", 5]})",
       "invalid length 1, expected 0 elements in sequence at line 1 column 26"},
      {R"({"slippage": {"type": "fixed_bps"}})", "missing field `bps` at line 1 column 34"},
      {R"({"slippage": ["volume_impact"]})",
       "invalid length 0, expected struct variant Slippage::VolumeImpact with 1 element at line 1 column 30"},
      {R"({"slippage": ["fixed_bps"]})",
       "invalid length 0, expected struct variant Slippage::FixedBps with 1 element at line 1 column 26"},
      {R"({"slippage": {"type": "Spread"}})",
       "unknown variant `Spread`, expected one of `fixed_bps`, `spread`, `volume_impact` at line 1 column 30"},
      {R"({"slippage": "spread"})",
       "invalid type: string \"spread\", expected internally tagged enum Slippage at line 1 column 21"},
  };
  check<Costs>(&read_costs, oks, bads);
}

// The array and object cases built from the same records fix the positional order: stop_loss_pct,
// take_profit_pct, trailing_stop_pct, max_leverage, max_position_pct, liquidation.
TEST(SettingsReader, Risk) {
  Risk two_five;
  two_five.stop_loss_pct = 2;
  two_five.take_profit_pct = 5;
  Risk all;
  all.stop_loss_pct = 1;
  all.take_profit_pct = 2;
  all.trailing_stop_pct = 3;
  all.max_leverage = 4;
  all.max_position_pct = -5;
  all.liquidation = true;
  // null for stop_loss_pct reads as absent, the same as leaving it out. A negative
  // max_position_pct is kept unchanged.
  const Ok<Risk> oks[] = {
      {"{}", {}},
      {"[]", {}},
      {R"({"stop_loss_pct": null})", {}},
      {"[2, 5]", two_five},
      {"[1, 2, 3, 4, -5, true]", all},
      {R"({"liquidation": true, "max_position_pct": -5, "max_leverage": 4, "trailing_stop_pct": 3,
           "take_profit_pct": 2, "stop_loss_pct": 1, "x": [[]]})",
       all},
  };
  // The array form holds at most six elements. liquidation is a plain boolean, so unlike the
  // optional percentages it rejects null. Numbers written as strings are rejected.
  const Bad bads[] = {
      {"null", "invalid type: null, expected struct Risk at line 1 column 4"},
      {"[1, 2, 3, 4, 5, true, 7]", "trailing characters at line 1 column 23"},
      {R"({"liquidation": null})", "invalid type: null, expected a boolean at line 1 column 20"},
      {R"({"stop_loss_pct": "2"})", "invalid type: string \"2\", expected f64 at line 1 column 21"},
      {R"({"stop_loss_pct": 1, "stop_loss_pct": 2})", "duplicate field `stop_loss_pct` at line 1 column 36"},
  };
  check<Risk>(&read_risk, oks, bads);
}

// The full case fixes the seven positional fields: order_type, fill_timing, limit_offset_pct,
// stop_offset_pct, latency_bars, partial_fills, max_participation. An eighth element is rejected.
TEST(SettingsReader, Execution) {
  Execution limit;
  limit.order_type = OrderType::Limit;
  // Copied from limit so the two records differ only in the offset. next_open in the matching
  // array repeats the default fill timing.
  Execution limit_array = limit;
  limit_array.limit_offset_pct = -1;
  Execution full;
  full.order_type = OrderType::StopLimit;
  full.fill_timing = FillTiming::Close;
  full.limit_offset_pct = 1;
  full.stop_offset_pct = 2;
  full.latency_bars = 2;
  full.partial_fills = true;
  full.max_participation = 0.1;
  Execution participation;
  participation.max_participation = 0.5;
  // order_type is either a bare variant string or a one-key object whose value is null, and
  // whitespace around the key and colon is allowed.
  const Ok<Execution> oks[] = {
      {"{}", {}},
      {"[]", {}},
      {R"({"order_type": "limit"})", limit},
      {R"({"order_type": {"limit": null}})", limit},
      {R"({"order_type": { "limit" : null } })", limit},
      {R"(["limit", "next_open", -1])", limit_array},
      {R"(["stop_limit", "close", 1, 2, 2, true, 0.1])", full},
      {R"({"max_participation": 0.5})", participation},
  };
  // Variants in the order the unknown-variant message lists them.
  const std::string order_list = "one of `market`, `limit`, `stop`, `stop_limit`";
  // For order_type, a number, null, an empty object or a two-key object all give the generic
  // expected value error, and a one-key object's value must be null (unit). latency_bars follows
  // the same u32 rules as lookback: floats, including -0, and integers outside 0 to 4294967295 are
  // rejected.
  const Bad bads[] = {
      {"null", "invalid type: null, expected struct Execution at line 1 column 4"},
      {R"({"order_type": "Limit"})", "unknown variant `Limit`, expected " + order_list + " at line 1 column 22"},
      {R"({"fill_timing": "open"})", "unknown variant `open`, expected `next_open` or `close` at line 1 column 22"},
      {R"({"order_type": 1})", "expected value at line 1 column 16"},
      {R"({"order_type": null})", "expected value at line 1 column 16"},
      {R"({"order_type": {}})", "expected value at line 1 column 17"},
      {R"({"order_type": {"limit": null, "stop": null}})", "expected value at line 1 column 30"},
      {R"({"order_type": {"limit": 1}})", "invalid type: integer `1`, expected unit at line 1 column 26"},
      {R"({"order_type": {"Limit": 1}})", "unknown variant `Limit`, expected " + order_list + " at line 1 column 23"},
      {R"({"order_type": {1: null}})", "key must be a string at line 1 column 17"},
      {R"({"order_type": {"limit" null}})", "expected `:` at line 1 column 25"},
      {R"({"order_type": {"limit": nul}})", "expected ident at line 1 column 29"},
      {R"({"latency_bars": 2.0})", "invalid type: floating point `2.0`, expected u32 at line 1 column 20"},
      {R"({"latency_bars": -0})", "invalid type: floating point `-0.0`, expected u32 at line 1 column 19"},
      {R"({"latency_bars": -1})", "invalid value: integer `-1`, expected u32 at line 1 column 19"},
      {R"({"latency_bars": 4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 27"},
      {R"({"latency_bars": null})", "invalid type: null, expected u32 at line 1 column 21"},
      {R"({"partial_fills": "yes"})", "invalid type: string \"yes\", expected a boolean at line 1 column 23"},
      {R"({"fill_timing": "close", "fill_timing": "close"})", "duplicate field `fill_timing` at line 1 column 38"},
      {R"(["market", "close", null, null, 0, false, null, 1])", "trailing characters at line 1 column 49"},
  };
  check<Execution>(&read_execution, oks, bads);
}

}  // namespace
}  // namespace velmor::backtest
