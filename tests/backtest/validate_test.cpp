/*
 * Checks validate's verdicts on StrategySpec: each case edits a spec that passes on its own and
 * expects either success or one exact BacktestError. Where two problems meet, the cases fix the
 * order of the checks. Undeclared references come first (entry, exit, short_entry, short_exit),
 * then spec_version, sizing, indicator feeds in key order, order-type offsets, partial fills, and
 * last the close fill-timing rules. The loop also requires that validate leaves the spec unchanged
 * and gives the same verdict when called again.
 */
#include "backtest/validate.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace velmor::backtest {
namespace validate_test {

using K = Condition::Kind;

// Every condition in these cases is a greater-than, because the verdicts turn on what the operands
// name.
Condition gt(Operand l, Operand r) { return Condition::make_binary(K::Gt, std::move(l), std::move(r)); }
Operand ref(const char* t) { return Operand::make_ref(t); }
Operand num(double v) { return Operand::make_const(v); }

// Rules on prices and constants only, no indicators.
StrategySpec base() {
  // With no indicators and no references this spec passes, so any error in a case comes from that
  // case's own edit.
  StrategySpec s;
  s.symbol = "S";
  s.timeframe = "1h";
  // Entry compares the close with a constant and exit is an in-position condition, so neither
  // names an indicator.
  s.entry = gt(Operand::make_expr(OperandExpr::make_price(PriceField::Close)), num(1));
  s.exit = Condition::make_in_position(true);
  // Fixed-quantity sizing of 1 needs no stop loss, unlike risk-per-trade sizing.
  s.sizing = {Sizing::Kind::FixedQty, 1.0, 0};
  return s;
}

// Params stay empty. A nullopt feed declares none, and the "no feed" case shows that validate then
// skips the feed check, even for Vpin.
IndicatorSpec ind(const char* type, std::optional<DataKind> feed) { return {type, {}, feed}; }

// Three cases share this message. MessagesAreExact pins its length at 126 characters, inner spaces
// included.
const std::string kSizingMsg =
    "sizing risk_per_trade requires risk.stop_loss_pct: the position size is                  derived from the "
    "distance to the stop";
// Expected for a stop_limit order that lacks either offset, or both.
const std::string kStopLimitMsg =
    "stop_limit order_type requires both execution.stop_offset_pct and                      "
    "execution.limit_offset_pct";

// edit runs on a fresh base() spec, and validate's result is then compared with want.
struct Case {
  const char* name;
  std::function<void(StrategySpec&)> edit;
  std::optional<core::BacktestError> want;  // none: passes
};

core::BacktestError spec_error(std::string m) { return core::BacktestError::invalid_spec(std::move(m)); }

// This leaves risk.stop_loss_pct untouched, so on its own it fails with kSizingMsg.
void risk_sizing(StrategySpec& s) { s.sizing = {Sizing::Kind::RiskPerTrade, 1.0, 0}; }

// Guards the two long messages against accidental edits at 126 and 113 characters.
TEST(Validate, MessagesAreExact) {
  EXPECT_EQ(kSizingMsg.size(), 126u);
  EXPECT_EQ(kStopLimitMsg.size(), 113u);
}

TEST(Validate, Verdicts) {
  const std::vector<Case> cases = {
      {"prices and constants only", [](StrategySpec&) {}, std::nullopt},
      {"undeclared beats version",
       [](StrategySpec& s) {
         // Version 3 alone would fail, but the undeclared "rsi" is reported first.
         s.spec_version = 3;
         s.entry = gt(ref("rsi"), num(1));
       },
       core::BacktestError::undeclared_indicator("rsi")},
      {"entry before exit",
       [](StrategySpec& s) {
         // Exit is set before entry, yet entry's reference is the one reported, so the check order
         // follows the fields rather than the order of the edits.
         s.exit = gt(ref("x_exit"), num(1));
         s.entry = gt(ref("x_entry"), num(1));
       },
       core::BacktestError::undeclared_indicator("x_entry")},
      {"exit checked",
       [](StrategySpec& s) { s.exit = gt(ref("bb.upper"), num(1)); },
       core::BacktestError::undeclared_indicator("bb.upper")},
      {"short_entry before short_exit",
       [](StrategySpec& s) {
         s.short_entry = gt(ref("se"), num(1));
         s.short_exit = gt(ref("sx"), num(1));
       },
       core::BacktestError::undeclared_indicator("se")},
      {"short_exit checked",
       [](StrategySpec& s) { s.short_exit = gt(num(1), ref("sx")); },
       core::BacktestError::undeclared_indicator("sx")},
      {"declared output passes",
       [](StrategySpec& s) {
         // Only the key before the dot must be declared: "bb.nothing" passes even though no output
         // by that name is involved.
         s.indicators["bb"] = ind("BollingerBands", std::nullopt);
         s.entry = gt(ref("bb.upper"), ref("bb.nothing"));
       },
       std::nullopt},
      {"version 0", [](StrategySpec& s) { s.spec_version = 0; },
       spec_error("spec_version 0 is not supported; this build reads 1..=1")},
      {"version 2", [](StrategySpec& s) { s.spec_version = 2; },
       spec_error("spec_version 2 is not supported; this build reads 1..=1")},
      {"version max", [](StrategySpec& s) { s.spec_version = 4294967295u; },
       spec_error("spec_version 4294967295 is not supported; this build reads 1..=1")},
      {"version beats sizing",
       [](StrategySpec& s) {
         s.spec_version = 3;
         // The version error is reported before the sizing error.
         risk_sizing(s);
       },
       spec_error("spec_version 3 is not supported; this build reads 1..=1")},
      {"risk sizing without stop", risk_sizing, spec_error(kSizingMsg)},
      {"risk sizing with stop",
       [](StrategySpec& s) {
         risk_sizing(s);
         // A stop of 2 is enough for risk sizing to pass.
         s.risk.stop_loss_pct = 2;
       },
       std::nullopt},
      {"sizing beats feed",
       [](StrategySpec& s) {
         risk_sizing(s);
         // The Trade feed on Sma would fail too, but sizing is reported first.
         s.indicators["a"] = ind("Sma", DataKind::Trade);
       },
       spec_error(kSizingMsg)},
      {"first feed in name order",
       [](StrategySpec& s) {
         // "b" is added first, but the error names "a", so feeds are checked in key order; "b"
         // would fail as well.
         s.indicators["b"] = ind("Sma", DataKind::Trade);
         s.indicators["a"] = ind("Ema", DataKind::Orderbook);
       },
       spec_error("indicator 'a' (Ema) declares feed Orderbook but consumes Kline")},
      {"Vpin trade", [](StrategySpec& s) { s.indicators["x"] = ind("Vpin", DataKind::Trade); }, std::nullopt},
      {"Vpin kline", [](StrategySpec& s) { s.indicators["x"] = ind("Vpin", DataKind::Kline); },
       spec_error("indicator 'x' (Vpin) declares feed Kline but consumes Trade")},
      {"EffectiveSpread orderbook",
       [](StrategySpec& s) { s.indicators["x"] = ind("EffectiveSpread", DataKind::Orderbook); },
       spec_error("indicator 'x' (EffectiveSpread) declares feed Orderbook but consumes TradeQuote")},
      {"Trin derivatives", [](StrategySpec& s) { s.indicators["x"] = ind("Trin", DataKind::Derivatives); },
       spec_error("indicator 'x' (Trin) declares feed Derivatives but consumes CrossSection")},
      {"FundingRate trade_quote",
       [](StrategySpec& s) { s.indicators["x"] = ind("FundingRate", DataKind::TradeQuote); },
       spec_error("indicator 'x' (FundingRate) declares feed TradeQuote but consumes Derivatives")},
      {"QuotedSpread cross_section",
       [](StrategySpec& s) { s.indicators["x"] = ind("QuotedSpread", DataKind::CrossSection); },
       spec_error("indicator 'x' (QuotedSpread) declares feed CrossSection but consumes Orderbook")},
      {"PearsonCorrelation kline",
       [](StrategySpec& s) { s.indicators["x"] = ind("PearsonCorrelation", DataKind::Kline); }, std::nullopt},
      {"BollingerBands trade",
       [](StrategySpec& s) { s.indicators["x"] = ind("BollingerBands", DataKind::Trade); },
       spec_error("indicator 'x' (BollingerBands) declares feed Trade but consumes Kline")},
      {"alias any feed", [](StrategySpec& s) { s.indicators["x"] = ind("Bollinger", DataKind::Trade); },
       std::nullopt},
      {"unknown type any feed", [](StrategySpec& s) { s.indicators["x"] = ind("Nope", DataKind::Derivatives); },
       std::nullopt},
      {"no feed", [](StrategySpec& s) { s.indicators["x"] = ind("Vpin", std::nullopt); }, std::nullopt},
      {"feed beats order type",
       [](StrategySpec& s) {
         // Both the feed and the missing limit offset are wrong here, and the feed error wins.
         s.indicators["x"] = ind("Sma", DataKind::Trade);
         s.execution.order_type = OrderType::Limit;
       },
       spec_error("indicator 'x' (Sma) declares feed Trade but consumes Kline")},
      {"limit without offset", [](StrategySpec& s) { s.execution.order_type = OrderType::Limit; },
       spec_error("limit order_type requires execution.limit_offset_pct")},
      {"limit with offset",
       [](StrategySpec& s) {
         s.execution.order_type = OrderType::Limit;
         // A negative offset passes, because only the offset's presence is checked.
         s.execution.limit_offset_pct = -1;
       },
       std::nullopt},
      {"limit with stop offset only",
       [](StrategySpec& s) {
         s.execution.order_type = OrderType::Limit;
         // A stop offset does not stand in for the missing limit offset.
         s.execution.stop_offset_pct = 1;
       },
       spec_error("limit order_type requires execution.limit_offset_pct")},
      {"stop without offset", [](StrategySpec& s) { s.execution.order_type = OrderType::Stop; },
       spec_error("stop order_type requires execution.stop_offset_pct")},
      {"stop_limit with stop only",
       [](StrategySpec& s) {
         s.execution.order_type = OrderType::StopLimit;
         s.execution.stop_offset_pct = 1;
       },
       spec_error(kStopLimitMsg)},
      {"stop_limit with limit only",
       [](StrategySpec& s) {
         s.execution.order_type = OrderType::StopLimit;
         s.execution.limit_offset_pct = 1;
       },
       spec_error(kStopLimitMsg)},
      {"stop_limit with neither", [](StrategySpec& s) { s.execution.order_type = OrderType::StopLimit; },
       spec_error(kStopLimitMsg)},
      {"stop_limit with both",
       [](StrategySpec& s) {
         s.execution.order_type = OrderType::StopLimit;
         s.execution.limit_offset_pct = 1;
         s.execution.stop_offset_pct = 2;
       },
       std::nullopt},
      {"market with both offsets",
       [](StrategySpec& s) {
         s.execution.limit_offset_pct = 1;
         // A market order with both offsets set still passes.
         s.execution.stop_offset_pct = 2;
       },
       std::nullopt},
      {"limit beats partial fills",
       [](StrategySpec& s) {
         s.execution.order_type = OrderType::Limit;
         // A limit order without its offset is reported before partial fills without
         // max_participation.
         s.execution.partial_fills = true;
       },
       spec_error("limit order_type requires execution.limit_offset_pct")},
      {"partial fills without participation", [](StrategySpec& s) { s.execution.partial_fills = true; },
       spec_error("partial_fills requires execution.max_participation")},
      {"partial fills with participation",
       [](StrategySpec& s) {
         s.execution.partial_fills = true;
         s.execution.max_participation = 0.1;
       },
       std::nullopt},
      {"participation without partial fills", [](StrategySpec& s) { s.execution.max_participation = -3; },
       std::nullopt},
      {"close market no latency", [](StrategySpec& s) { s.execution.fill_timing = FillTiming::Close; },
       std::nullopt},
      {"close limit",
       [](StrategySpec& s) {
         s.execution.fill_timing = FillTiming::Close;
         // Even with its offset set, a limit order fails under close fill timing.
         s.execution.order_type = OrderType::Limit;
         s.execution.limit_offset_pct = 1;
       },
       spec_error("fill_timing close requires a market order_type")},
      {"close stop with latency",
       [](StrategySpec& s) {
         s.execution.fill_timing = FillTiming::Close;
         s.execution.order_type = OrderType::Stop;
         s.execution.stop_offset_pct = 1;
         // Both close rules are broken here, and the market-order rule is reported before the
         // latency rule.
         s.execution.latency_bars = 2;
       },
       spec_error("fill_timing close requires a market order_type")},
      {"close with latency",
       [](StrategySpec& s) {
         s.execution.fill_timing = FillTiming::Close;
         // A market order with close timing fails once latency_bars is 1.
         s.execution.latency_bars = 1;
       },
       spec_error("fill_timing close is incompatible with latency_bars")},
      {"partial fills beats close latency",
       [](StrategySpec& s) {
         s.execution.fill_timing = FillTiming::Close;
         s.execution.latency_bars = 1;
         // The partial-fills error comes before either close-timing rule.
         s.execution.partial_fills = true;
       },
       spec_error("partial_fills requires execution.max_participation")},
      {"next_open with latency",
       [](StrategySpec& s) { s.execution.latency_bars = 3; }, std::nullopt},
      {"any warmup", [](StrategySpec& s) { s.warmup = 4294967295u; }, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case starts from a new base(), so edits never carry over from one case to the next.
    StrategySpec s = base();
    c.edit(s);
    // This copy is taken after the edit, which lets the test check that validate does not change
    // the spec.
    const StrategySpec before = s;
    const auto r = validate(s);
    EXPECT_EQ(s, before) << c.name;
    if (!c.want) {
      // On an unexpected failure, the message shows the error's display text.
      EXPECT_TRUE(r.has_value()) << c.name << ": " << (r ? "" : r.error().display());
    } else {
      ASSERT_FALSE(r.has_value()) << c.name;
      EXPECT_EQ(r.error(), *c.want) << c.name << ": " << r.error().display();
    }
    // Same strategy, same verdict.
    EXPECT_EQ(validate(s).has_value(), r.has_value()) << c.name;
  }
}

TEST(Validate, DisplayedWithPrefix) {
  StrategySpec s = base();
  // display() puts "invalid strategy spec: " in front of the message that the Verdicts cases
  // compare.
  s.spec_version = 2;
  EXPECT_EQ(validate(s).error().display(),
            "invalid strategy spec: spec_version 2 is not supported; this build reads 1..=1");
}

}  // namespace
}  // namespace velmor::backtest
