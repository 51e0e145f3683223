/*
 * Exercises the backtest Engine through gtest: construction errors, warm-up and history sizing,
 * indicator values read back by reference key, pending-order triggers and latency, risk exits,
 * sizing with caps, slippage and fees, optional per-bar feeds, the closing trade at the end, and
 * which exit rule applies to each side. Every test starts from the fixture's base_spec or
 * entering_spec. It then either steps an Engine bar by bar with step(candle, feeds) and inspects
 * account(), pending() and history(), or passes a candle list to run and checks the trades, equity
 * and metrics it returns. ref_id and seen turn a reference text into its index and read what the
 * history recorded for it. FeedProbe stores what an indicator update saw in static fields, so a
 * test can read them after step returns.
 */
#include "backtest/engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_fixture.hpp"

namespace velmor::backtest {
namespace engine_test {

using namespace testing;

// Finds the index of a reference text in the spec's refs by linear search. The index is the id
// that history().value expects.
std::uint32_t ref_id(const StrategySpec& s, std::string_view text) {
  for (std::uint32_t i = 0; i < s.refs.size(); ++i)
    if (s.refs[i] == text) return i;
  // ADD_FAILURE is non-fatal, so the test keeps running. The returned 0 then reads whatever
  // reference sits at index 0, and the recorded failure still fails the test.
  ADD_FAILURE() << "no reference " << text;
  return 0;
}

// Converts the history slot's present flag into an optional, so an absent value compares equal to
// std::nullopt in the expectations.
std::optional<double> seen(const Engine& e, std::size_t bar, std::uint32_t id) {
  const auto& v = e.history().value(bar, id);
  return v.present ? std::optional<double>(v.value) : std::nullopt;
}

// --- Construction -----------------------------------------------------------

TEST(EngineNew, FirstConstructionErrorInNameOrder) {
  // Both specs declare "b" before "a". The first error reported follows name order, so "a" is
  // checked first.
  auto s = base_spec();
  declare(s, "b", "Nope");
  declare(s, "a", "Bad");
  auto e = make_engine(s);
  ASSERT_FALSE(e);
  // "a" is a Bad indicator with no parameters and "b" is an unknown type. Only the error for "a"
  // comes back.
  EXPECT_EQ(e.error().display(), "invalid parameters for indicator Bad: missing parameter #0");

  auto s2 = base_spec();
  declare(s2, "b", "Nope");
  // With "a" valid, the unknown type under "b" becomes the first error.
  declare(s2, "a", "Script");
  auto e2 = make_engine(s2);
  ASSERT_FALSE(e2);
  EXPECT_EQ(e2.error().display(), "unknown indicator type: Nope");
}

TEST(EngineNew, ValidationRunsFirst) {
  auto s = base_spec();
  declare(s, "a", "Nope");
  // The unknown indicator would also fail, but the expected message is the spec-version check.
  // Spec validation therefore runs before indicators are built.
  s.spec_version = 2;
  auto e = make_engine(s);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().display(), "invalid strategy spec: spec_version 2 is not supported; this build reads 1..=1");
}

TEST(EngineNew, WarmupAndHistoryCapacity) {
  // want_capacity is how many bars history keeps. It is the largest look-back plus one, including
  // the vol-target window.
  struct Case {
    const char* name;
    std::optional<std::uint32_t> warmup;
    std::uint64_t want_warmup;
    bool vol_target;
    std::uint64_t want_capacity;
  };
  const Case cases[] = {
      {"largest indicator warm-up", std::nullopt, 7, false, 6},
      {"explicit warm-up wins", 0u, 0, false, 6},
      {"vol target look-back counts", 3u, 3, true, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = base_spec();
    declare(s, "a", "Script", {7});
    declare(s, "b", "Bands", {2});
    s.entry = gt(close_(), prev(close_(), 5));
    s.warmup = c.warmup;
    if (c.vol_target) s.sizing = Sizing{Sizing::Kind::VolTarget, 0.1, 20};
    auto e = make_engine(s);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->warmup_bars(), c.want_warmup);
    EXPECT_EQ(e->history_capacity(), c.want_capacity);
  }
  auto s = base_spec();
  // The second argument is the starting capital. A bare spec with no indicators and no look-back
  // has zero warm-up and keeps just one bar.
  auto e = make_engine(s, 1.0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->warmup_bars(), 0u);
  EXPECT_EQ(e->history_capacity(), 1u);
}

// --- Indicator values -------------------------------------------------------

TEST(EngineIndicators, SingleAndMultiOutputValuesByKey) {
  auto s = base_spec();
  // The expectations below imply that Bands with {1} warms up for one bar, reports close as its
  // value, close + 1 as upper and close − 1 as lower. Script {0, 2.0} gives close × 2 from the
  // first bar.
  declare(s, "b", "Bands", {1});
  declare(s, "a", "Script", {0, 2.0});
  s.warmup = 0;
  s.entry = Condition::make_list(
      Condition::Kind::Any, {gt(ref("a"), num(0)), gt(ref("b"), num(0)), gt(ref("b.upper"), num(0)),
                             gt(ref("b.lower"), num(0)), gt(ref("b.nope"), num(0)), gt(prev(ref("a"), 2), num(0))});
  s.entry = Condition::make_not(std::move(s.entry));  // read every reference, never trade
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  // Closes are 10, 11, 12. History holds all three bars because prev(ref("a"), 2) needs a
  // look-back of two.
  for (int t = 0; t < 3; ++t) ASSERT_TRUE(e->step(flat(t, 10.0 + t), {}));
  ASSERT_EQ(e->history().size(), 3u);
  const auto a = ref_id(s, "a"), b = ref_id(s, "b"), up = ref_id(s, "b.upper"), lo = ref_id(s, "b.lower"),
             nope = ref_id(s, "b.nope");
  // Bar 0 close 10 × 2 = 20.
  EXPECT_EQ(seen(*e, 0, a), 20.0);
  EXPECT_EQ(seen(*e, 0, b), std::nullopt);  // still warming up: no key at all
  EXPECT_EQ(seen(*e, 0, up), std::nullopt);
  // Bar 1 close 11: Bands value 11 and upper 11 + 1 = 12. Bar 2 close 12 gives lower 12 − 1 = 11.
  EXPECT_EQ(seen(*e, 1, b), 11.0);
  EXPECT_EQ(seen(*e, 1, up), 12.0);
  EXPECT_EQ(seen(*e, 2, lo), 11.0);
  EXPECT_EQ(seen(*e, 2, nope), std::nullopt);  // declared, but no such output
}

TEST(EngineIndicators, SharedKeyKeepsTheLaterIndicatorsValue) {
  // "a" writes its output "upper" under "a.upper"; the indicator named
  // "a.upper" comes later in name order and overwrites it once it has a value.
  auto s = base_spec();
  // Bands {0} has no warm-up, so "a.upper" gets a's output (close + 1) on bar 0. Script {1, 100.0}
  // waits one bar and then writes close × 100.
  declare(s, "a", "Bands", {0});
  declare(s, "a.upper", "Script", {1, 100.0});
  s.warmup = 0;
  // prev(..., 1) makes history keep two bars, so both bars can be read back. The double negation
  // leaves entry false.
  s.entry = Condition::make_not(gt(prev(ref("a.upper"), 1), num(0)));  // keeps two bars
  s.entry = Condition::make_not(std::move(s.entry));
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  ASSERT_TRUE(e->step(flat(0, 5.0), {}));
  ASSERT_TRUE(e->step(flat(1, 6.0), {}));
  const auto id = ref_id(s, "a.upper");
  // Bar 0: the Script is still warming up, so a's upper output 5 + 1 = 6 stays under the key.
  EXPECT_EQ(seen(*e, 0, id), 6.0);    // a's output, close + 1
  // Bar 1: the Script now has a value, 6 × 100 = 600, and it replaces a's 7.
  EXPECT_EQ(seen(*e, 1, id), 600.0);  // the indicator "a.upper"
}

TEST(EngineIndicators, DottedNamesMatchAtEveryPoint) {
  // "b.c.upper" is the output "upper" of "b.c" and the output "c.upper" of
  // "b" (which has none); "b.c" itself is the indicator "b.c", not b's output.
  auto s = base_spec();
  // All three indicators have zero warm-up, so every key that matches has a value on bar 0, where
  // close is 5.
  declare(s, "b", "Bands", {0});
  declare(s, "b.c", "Bands", {0});
  declare(s, "b.c.d", "Script", {0, 3.0});
  s.warmup = 0;
  s.entry = Condition::make_not(Condition::make_list(
      Condition::Kind::Any, {gt(ref("b.c.upper"), num(0)), gt(ref("b.c"), num(0)), gt(ref("b.c.d"), num(0)),
                             gt(ref("b.c.d.e"), num(0)), gt(ref("b."), num(0))}));
  auto e = make_engine(s);
  ASSERT_TRUE(e) << e.error().display();
  ASSERT_TRUE(e->step(flat(0, 5.0), {}));
  // Upper of "b.c" is 5 + 1 = 6. "b.c.d" is Script × 3 = 15. "b.c.d.e" and the trailing-dot "b."
  // match neither an indicator nor an output, so both stay absent.
  EXPECT_EQ(seen(*e, 0, ref_id(s, "b.c.upper")), 6.0);
  EXPECT_EQ(seen(*e, 0, ref_id(s, "b.c")), 5.0);
  EXPECT_EQ(seen(*e, 0, ref_id(s, "b.c.d")), 15.0);
  EXPECT_EQ(seen(*e, 0, ref_id(s, "b.c.d.e")), std::nullopt);
  EXPECT_EQ(seen(*e, 0, ref_id(s, "b.")), std::nullopt);
}

TEST(EngineIndicators, RulesWaitForWarmup) {
  // Entry always holds with close timing: it fills on the first evaluated bar.
  for (std::uint32_t w : {0u, 3u}) {
    auto s = base_spec();
    s.warmup = w;
    s.entry = always();
    s.execution.fill_timing = FillTiming::Close;
    // Five bars with times 0..4. With warm-up w the first evaluated bar is w, so the single trade
    // enters at time w and is closed by End.
    auto r = run(s, {flat(0, 1), flat(1, 1), flat(2, 1), flat(3, 1), flat(4, 1)});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->trades.size(), 1u);
    EXPECT_EQ(r->trades[0].entry_time, static_cast<std::int64_t>(w));
    EXPECT_EQ(r->trades[0].reason, ExitReason::End);
  }
}

TEST(EngineHistory, HugeLookBackHoldsOnlyWhatWasStepped) {
  auto s = base_spec();
  // A look-back of 2^32 − 1 bars. The capacity check below expects the +1 to be computed without
  // wrapping a 32-bit count.
  s.entry = gt(close_(), prev(close_(), 4294967295u));
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->history_capacity(), 4294967296u);
  // History grows only with the bars stepped. After ten steps it holds ten bars, not the full
  // capacity.
  e->reserve(10);
  for (int t = 0; t < 10; ++t) ASSERT_TRUE(e->step(flat(t, 1.0 + t), {}));
  EXPECT_EQ(e->history().size(), 10u);
  // finish consumes the engine, hence std::move. It returns one equity point per bar, and no
  // trades because close > prev is never true before its look-back is filled.
  const auto r = std::move(*e).finish();
  EXPECT_EQ(r.equity.size(), 10u);
  EXPECT_TRUE(r.trades.empty());
}

TEST(EngineHistory, CapacityOneKeepsOnlyTheCurrentBar) {
  auto s = base_spec();
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  for (int t = 0; t < 5; ++t) ASSERT_TRUE(e->step(flat(t, 1.0 + t), {}));
  // Capacity 1 overwrites the single slot on each step, so candle(0) is the last bar stepped, time
  // 4.
  ASSERT_EQ(e->history().size(), 1u);
  EXPECT_EQ(e->history().candle(0).time, 4);
}

// --- Pending orders -------------------------------------------------------

struct TriggerCase {
  const char* name;
  OrderType type;
  bool is_short;
  // Percent offsets from the signal close (100 in the test), so −1.0 sets a level of 99 and 1.0
  // sets 101.
  std::optional<double> stop_off, limit_off;
  core::Candle next;
  // Otherwise the expected entry price. It is the order's level, or the bar's open when the open
  // has already gone past that level.
  std::optional<double> fill;  // none: stays pending
};

TEST(EnginePending, TriggersAndFillsOnBothSides) {
  // L_lo = 99 (a −1% level) and S_hi = 101 (a +1% level) from the bar-0 close of 100.
  const double L_lo = 100.0 * (1.0 + -1.0 / 100.0), S_hi = 100.0 * (1.0 + 1.0 / 100.0);
  const double L_hi = 100.0 * (1.0 + 1.5 / 100.0), L_lo2 = 100.0 * (1.0 + -1.5 / 100.0);
  const TriggerCase cases[] = {
      {"limit long reached", OrderType::Limit, false, {}, -1.0, bar(1, 100, 101, 98.5, 100), L_lo},
      {"limit long opens below", OrderType::Limit, false, {}, -1.0, bar(1, 98, 99.5, 97, 98), 98.0},
      {"limit long not reached", OrderType::Limit, false, {}, -1.0, bar(1, 100, 101, 99.5, 100), std::nullopt},
      {"stop long", OrderType::Stop, false, 1.0, {}, bar(1, 100, 102, 99, 101), S_hi},
      {"stop long gap", OrderType::Stop, false, 1.0, {}, bar(1, 103, 104, 102, 103), 103.0},
      {"stop long not reached", OrderType::Stop, false, 1.0, {}, bar(1, 100, 100.5, 99, 100), std::nullopt},
      {"stop limit long", OrderType::StopLimit, false, 1.0, 1.5, bar(1, 100, 102, 99, 101), S_hi},
      {"stop limit long open inside", OrderType::StopLimit, false, 1.0, 1.5, bar(1, 101.2, 102, 100, 101), 101.2},
      {"stop limit long gaps past limit", OrderType::StopLimit, false, 1.0, 1.5, bar(1, 103, 104, 102, 103), std::nullopt},
      {"limit short", OrderType::Limit, true, {}, 1.0, bar(1, 100, 102, 99, 100), S_hi},
      {"limit short opens above", OrderType::Limit, true, {}, 1.0, bar(1, 103, 104, 102, 103), 103.0},
      {"stop short", OrderType::Stop, true, -1.0, {}, bar(1, 100, 101, 98, 99), L_lo},
      {"stop short gap", OrderType::Stop, true, -1.0, {}, bar(1, 97, 98, 96, 97), 97.0},
      {"stop limit short", OrderType::StopLimit, true, -1.0, -1.5, bar(1, 100, 101, 98, 99), L_lo},
      {"stop limit short below limit", OrderType::StopLimit, true, -1.0, -1.5, bar(1, 98, 98.4, 97, 98), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = entering_spec(c.is_short);
    s.execution.order_type = c.type;
    s.execution.stop_offset_pct = c.stop_off;
    s.execution.limit_offset_pct = c.limit_off;
    // Maker 20 bps applies to limit fills and taker 10 bps to stop and stop-limit fills. That is
    // the rate chosen below.
    s.costs.maker_bps = 20.0;
    s.costs.taker_bps = 10.0;
    (void)L_hi;
    (void)L_lo2;
    auto e = make_engine(s);
    ASSERT_TRUE(e);
    // Bar 0 with close 100 creates the pending order. The case's next bar decides whether it
    // fills.
    ASSERT_TRUE(e->step(flat(0, 100.0), {}));
    ASSERT_TRUE(e->step(c.next, {}));
    if (!c.fill) {
      EXPECT_FALSE(e->account().in_position());
      EXPECT_NE(e->pending().kind, PendingOrder::Kind::None);
      // An unfilled order is still live and has no latency left to count down.
      EXPECT_EQ(e->pending().latency, 0u);
      continue;
    }
    const double f = *c.fill;
    // The expected quantity: notional capped at the 10000 capital, divided by the fill price. For
    // f = 99 that is about 101.01 units.
    const double z = std::min(10000.0 / f * f, 10000.0) / f;
    const double rate = c.type == OrderType::Limit ? 0.002 : 0.001;
    EXPECT_EQ(e->account().entry_price, f);
    EXPECT_EQ(e->account().qty, c.is_short ? -z : z);
    EXPECT_EQ(e->account().entry_fee, f * z * rate);
    EXPECT_EQ(e->pending().kind, PendingOrder::Kind::None);
  }
}

TEST(EnginePending, LatencyDelaysTheFill) {
  for (std::uint32_t lat : {0u, 2u}) {
    SCOPED_TRACE(lat);
    auto s = base_spec();
    s.entry = gt(close_(), num(100.5));
    s.execution.latency_bars = lat;
    std::vector<core::Candle> cs;
    // Only bar 1 closes at 101, above 100.5. Other closes are 100.0 + 0.1t and stay at or below
    // 100.5, so only one entry signal exists.
    for (int t = 0; t < 6; ++t) cs.push_back(flat(t, t == 1 ? 101.0 : 100.0 + 0.1 * t));
    auto r = run(s, cs);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->trades.size(), 1u);
    // A signal on bar 1 fills at the open of bar 1 + latency + 1: bar 2 for latency 0, bar 4 for
    // latency 2.
    EXPECT_EQ(r->trades[0].entry_time, static_cast<std::int64_t>(1 + lat + 1));
    EXPECT_EQ(r->trades[0].entry_price, cs[1 + lat + 1].open);
  }
}

TEST(EnginePending, EntrySignalOnLastBarNeverFills) {
  auto s = base_spec();
  s.entry = gt(close_(), num(100.5));
  // The signal comes on bar 1, but no later bar exists to work the order, so no trade is recorded.
  auto r = run(s, {flat(0, 100), flat(1, 101)});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->trades.empty());
  EXPECT_EQ(r->metrics.num_trades, 0u);
}

TEST(EnginePending, RepeatedExitSignalsRestartTheCountdown) {
  // Enter at bar 1's open; exit holds on bars 1..4; latency 1 works it two
  // bars after the last signal: bar 6.
  auto s = base_spec();
  s.entry = Condition::make_not(Condition::make_in_position(true));
  s.entry = lt(close_(), num(50));
  // An All over an empty list holds here: the trade entering at bar 2 shows that bar 0 signalled.
  s.entry = Condition::make_list(Condition::Kind::All, {});
  s.exit = lt(close_(), num(105));
  s.execution.latency_bars = 1;
  s.warmup = 0;
  std::vector<core::Candle> cs = {flat(0, 100), flat(1, 101), flat(2, 102), flat(3, 103), flat(4, 104),
                                  flat(5, 110), flat(6, 111), flat(7, 112)};
  // bar0 signals entry (latency 1 -> worked at bar 2's open).
  auto r = run(s, cs);
  ASSERT_TRUE(r);
  ASSERT_GE(r->trades.size(), 1u);
  EXPECT_EQ(r->trades[0].entry_time, 2);
  // Exit holds on bars 2, 3, 4 (close < 105); the last signal is bar 4, so
  // the exit is worked at bar 6's open.
  EXPECT_EQ(r->trades[0].exit_time, 6);
  EXPECT_EQ(r->trades[0].exit_price, 111.0);
  EXPECT_EQ(r->trades[0].reason, ExitReason::Signal);
}

TEST(EnginePending, UnreachedLimitBlocksLaterEntries) {
  auto s = entering_spec();
  s.execution.order_type = OrderType::Limit;
  // The limit sits at 50 on closes of 100, so it never fills. It stays pending and no later signal
  // makes a second order.
  s.execution.limit_offset_pct = -50.0;
  auto r = run(s, {flat(0, 100), flat(1, 100), flat(2, 100)});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->trades.empty());
}

// --- Risk exits -------------------------------------------------------------

struct RiskCase {
  const char* name;
  bool is_short;
  Risk risk;
  // Becomes sizing.value: fraction of capital, so 5 means five times the capital.
  double fraction;
  core::Candle next;
  std::optional<ExitReason> reason;
  // Expected exit price; ignored when reason is empty.
  double fill;
};

Risk risk_of(std::optional<double> sl, std::optional<double> tp, std::optional<double> tr, bool liq = false,
             std::optional<double> lev = std::nullopt) {
  Risk r;
  r.stop_loss_pct = sl;
  r.take_profit_pct = tp;
  r.trailing_stop_pct = tr;
  r.liquidation = liq;
  r.max_leverage = lev;
  return r;
}

TEST(EngineRisk, ExitsInPriorityOrder) {
  const RiskCase cases[] = {
      {"stop before take profit", false, risk_of(5, 5, {}), 1, bar(1, 100, 110, 90, 100), ExitReason::StopLoss, 95},
      {"stop fills at a lower open", false, risk_of(5, {}, {}), 1, bar(1, 90, 92, 88, 91), ExitReason::StopLoss, 90},
      {"take profit", false, risk_of(5, 5, {}), 1, bar(1, 100, 106, 99, 100), ExitReason::TakeProfit,
       100.0 * (1.0 + 5.0 / 100.0)},
      {"trailing uses this bar's high", false, risk_of({}, {}, 10), 1, bar(1, 119, 120, 107, 110),
       ExitReason::TrailingStop, 120.0 * (1.0 - 10.0 / 100.0)},
      {"short stop", true, risk_of(5, 5, {}), 1, bar(1, 100, 106, 99, 100), ExitReason::StopLoss, 105},
      {"short take profit at open", true, risk_of(5, 5, {}), 1, bar(1, 90, 91, 89, 90), ExitReason::TakeProfit, 90},
      {"short trailing", true, risk_of({}, {}, 10), 1, bar(1, 81, 89, 80, 85), ExitReason::TrailingStop,
       80.0 * (1.0 + 10.0 / 100.0)},
      {"liquidation at its price", false, risk_of({}, {}, {}, true, 5), 5, bar(1, 70, 75, 60, 70),
       ExitReason::Liquidation, 80},
      {"own cash never liquidates", false, risk_of({}, {}, {}, true), 1, bar(1, 1, 1, 0.5, 1), std::nullopt, 0},
      {"short liquidation", true, risk_of({}, {}, {}, true), 1, bar(1, 150, 210, 140, 150), ExitReason::Liquidation,
       200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = entering_spec(c.is_short);
    s.sizing.value = c.fraction;
    s.risk = c.risk;
    s.execution.fill_timing = FillTiming::Close;
    auto e = make_engine(s);
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->step(flat(0, 100.0), {}));
    ASSERT_TRUE(e->account().in_position());
    // Rules hold again on bar 1 after a risk exit: keep them from re-entering
    // by checking the first trade only.
    ASSERT_TRUE(e->step(c.next, {}));
    const auto& tr = e->account().trades;
    if (!c.reason) {
      EXPECT_TRUE(tr.empty());
      continue;
    }
    ASSERT_GE(tr.size(), 1u);
    EXPECT_EQ(tr[0].reason, *c.reason);
    EXPECT_EQ(tr[0].exit_price, c.fill);
    EXPECT_EQ(tr[0].exit_time, 1);
  }
}

TEST(EngineRisk, RiskExitAllowsReentryOnTheSameBar) {
  auto s = entering_spec();
  s.risk.stop_loss_pct = 5.0;
  s.execution.fill_timing = FillTiming::Close;
  // Stop at 95 is hit by the low of 90. Entry is then evaluated again at bar 1's close of 92 and
  // fills there. That second position is closed by End.
  auto r = run(s, {flat(0, 100), bar(1, 100, 100, 90, 92)});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->trades.size(), 2u);
  EXPECT_EQ(r->trades[0].reason, ExitReason::StopLoss);
  EXPECT_EQ(r->trades[1].entry_time, 1);
  EXPECT_EQ(r->trades[1].entry_price, 92.0);
  EXPECT_EQ(r->trades[1].reason, ExitReason::End);
}

TEST(EngineRisk, CloseExitWaitsForTheNextBarToEnter) {
  auto s = entering_spec();
  s.exit = always();
  s.execution.fill_timing = FillTiming::Close;
  // An exit at bar 1's close blocks entry on that bar. Entry comes back on bar 2.
  auto r = run(s, {flat(0, 100), flat(1, 101), flat(2, 102)});
  ASSERT_TRUE(r);
  // bar0 enter, bar1 exit, bar2 enter, end closes.
  ASSERT_EQ(r->trades.size(), 2u);
  EXPECT_EQ(r->trades[0].exit_time, 1);
  EXPECT_EQ(r->trades[1].entry_time, 2);
}

TEST(EngineRisk, RiskExitLeavesPendingExitInPlace) {
  auto s = entering_spec();
  s.exit = always();
  s.risk.stop_loss_pct = 5.0;
  s.execution.latency_bars = 1;
  // bar0 entry signal (latency 1) -> filled at bar2's open; bar2 exit signal
  // (latency 1, worked at bar4); bar3 hits the stop. No entry is evaluated
  // until bar4 has worked the stale exit; bar4's entry signal fills at bar6.
  auto r = run(s, {flat(0, 100), flat(1, 100), flat(2, 100), bar(3, 100, 100, 90, 95), flat(4, 95), flat(5, 95),
                   flat(6, 95)});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->trades.size(), 2u);
  EXPECT_EQ(r->trades[0].entry_time, 2);
  EXPECT_EQ(r->trades[0].reason, ExitReason::StopLoss);
  EXPECT_EQ(r->trades[0].exit_time, 3);
  EXPECT_EQ(r->trades[1].entry_time, 6);
  EXPECT_EQ(r->trades[1].reason, ExitReason::End);
}

// --- Sizing, caps, slippage, fees -------------------------------------------

struct SizeCase {
  const char* name;
  Sizing sizing;
  Risk risk;
  Costs costs;
  Execution exec;
  double capital;
  core::Candle candle;
  // 0 means the case expects no entry at all.
  double want_qty;  // 0: no entry
  double want_price;
};

// Close-timed execution with optional partial fills capped at max_participation, a fraction of bar
// volume.
Execution close_exec(bool partial = false, std::optional<double> part = std::nullopt) {
  Execution e;
  e.fill_timing = FillTiming::Close;
  e.partial_fills = partial;
  e.max_participation = part;
  return e;
}

TEST(EngineSizing, SizesCapsAndSlippage) {
  using SK = Sizing::Kind;
  Risk half;
  half.max_position_pct = 50.0;
  Risk lev2;
  lev2.max_leverage = 2.0;
  Risk stop2;
  stop2.stop_loss_pct = 2.0;
  Costs bps10;
  bps10.slippage = Slippage{Slippage::Kind::FixedBps, 10.0};
  Costs impact;
  impact.slippage = Slippage{Slippage::Kind::VolumeImpact, 0.5};
  const SizeCase cases[] = {
      {"fraction one", {SK::FixedFraction, 1.0, 0}, {}, {}, close_exec(), 10000, flat(0, 100), 100, 100},
      {"position pct cap", {SK::FixedFraction, 1.0, 0}, half, {}, close_exec(), 10000, flat(0, 100), 50, 100},
      {"leverage cap", {SK::FixedFraction, 3.0, 0}, lev2, {}, close_exec(), 10000, flat(0, 100), 200, 100},
      {"qty capped by cash", {SK::FixedQty, 5.0, 0}, {}, {}, close_exec(), 100, flat(0, 100), 1, 100},
      {"fixed cash", {SK::FixedCash, 500.0, 0}, {}, {}, close_exec(), 10000, flat(0, 100), 5, 100},
      {"partial fills", {SK::FixedFraction, 1.0, 0}, {}, {}, close_exec(true, 0.1), 10000, flat(0, 100, 200), 20, 100},
      {"partial fills zero volume", {SK::FixedFraction, 1.0, 0}, {}, {}, close_exec(true, 0.1), 10000, flat(0, 100, 0),
       0, 0},
      {"fixed bps long", {SK::FixedQty, 1.0, 0}, {}, bps10, close_exec(), 10000, flat(0, 100), 1,
       100.0 * (10.0 / 10000.0 * 1.0 + 1.0)},
      {"volume impact", {SK::FixedQty, 10.0, 0}, {}, impact, close_exec(), 10000, flat(0, 100, 10), 10.0 / (1.5) * 1.0,
       150},
      {"vol target lookback one", {SK::VolTarget, 0.1, 1}, {}, {}, close_exec(), 10000, flat(0, 100), 0, 0},
      {"risk per trade", {SK::RiskPerTrade, 1.0, 0}, stop2, {}, close_exec(), 10000, flat(0, 50), 100, 50},
      {"overflowing fraction takes the cash cap", {SK::FixedFraction, 1e300, 0}, {}, {}, close_exec(), 1e10,
       flat(0, 100), 1e8, 100},
      {"no cash", {SK::FixedQty, 1.0, 0}, {}, {}, close_exec(), 0, flat(0, 100), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = entering_spec();
    s.sizing = c.sizing;
    s.risk = c.risk;
    s.costs = c.costs;
    s.execution = c.exec;
    auto e = make_engine(s, c.capital);
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->step(c.candle, {}));
    if (c.want_qty == 0) {
      EXPECT_FALSE(e->account().in_position());
      EXPECT_EQ(e->account().fees, 0.0);
      continue;
    }
    if (std::string_view(c.name) == "volume impact") {
      // Preliminary size 10 against volume 10: m = 0.5, fill 150; the cash
      // cap is not reached, so the size stays 10.
      EXPECT_EQ(e->account().entry_price, 150.0);
      EXPECT_EQ(e->account().qty, 10.0);
      continue;
    }
    // Quantity uses EXPECT_DOUBLE_EQ because the sizing arithmetic may round. The price is
    // compared exactly.
    EXPECT_DOUBLE_EQ(e->account().qty, c.want_qty);
    EXPECT_EQ(e->account().entry_price, c.want_price);
  }
}

TEST(EngineSizing, TakerFeeOnMarketEntry) {
  auto s = entering_spec();
  s.costs.taker_bps = 10.0;
  s.execution.fill_timing = FillTiming::Close;
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  ASSERT_TRUE(e->step(flat(0, 100), {}));
  // The whole 10000 buys 100 units, and the taker fee is 10000 × 0.001 = 10. Nothing is left over
  // for the fee, so cash ends at −10.
  EXPECT_EQ(e->account().qty, 100.0);
  EXPECT_EQ(e->account().entry_fee, 10.0);
  EXPECT_EQ(e->account().cash, -10.0);
}

TEST(EngineSizing, FixedBpsOnBothSides) {
  auto s = base_spec();
  s.entry = lt(close_(), num(105));
  s.exit = gt(close_(), num(105));
  s.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
  s.costs.slippage = Slippage{Slippage::Kind::FixedBps, 10.0};
  s.execution.fill_timing = FillTiming::Close;
  auto r = run(s, {flat(0, 100), flat(1, 110)});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->trades.size(), 1u);
  // 10 bps moves the buy up to 100.1 and the exit sell down to 110 × 0.999 = 109.89.
  EXPECT_EQ(r->trades[0].entry_price, 100.0 * (10.0 / 10000.0 * 1.0 + 1.0));
  EXPECT_EQ(r->trades[0].exit_price, 110.0 * (1.0 - 10.0 / 10000.0));

  auto sh = base_spec();
  sh.short_entry = always();
  sh.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
  sh.costs.slippage = Slippage{Slippage::Kind::FixedBps, 10.0};
  sh.execution.fill_timing = FillTiming::Close;
  auto r2 = run(sh, {flat(0, 100)});
  ASSERT_TRUE(r2);
  // The short entry is a sell, so the slippage sign flips: 100 × 0.999 = 99.9.
  EXPECT_EQ(r2->trades[0].entry_price, 100.0 * (10.0 / 10000.0 * -1.0 + 1.0));
}

TEST(EngineSizing, VolTargetOverFlatClosesNeverEnters) {
  auto s = entering_spec();
  s.sizing = Sizing{Sizing::Kind::VolTarget, 0.1, 3};
  s.execution.fill_timing = FillTiming::Close;
  // Equal closes give zero volatility, so vol-target sizing never produces an entry.
  auto r = run(s, {flat(0, 100), flat(1, 100), flat(2, 100), flat(3, 100)});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->trades.empty());
}

TEST(EngineSizing, VolTargetSizesFromTheWindow) {
  auto s = entering_spec();
  s.sizing = Sizing{Sizing::Kind::VolTarget, 0.01, 3};
  s.execution.fill_timing = FillTiming::Close;
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  ASSERT_TRUE(e->step(flat(0, 100), {}));
  ASSERT_TRUE(e->step(flat(1, 110), {}));
  // A look-back of 3 needs three closes, or two returns, before it can size.
  EXPECT_FALSE(e->account().in_position());  // two bars: no volatility yet
  ASSERT_TRUE(e->step(flat(2, 99), {}));
  // r1 = 0.1 and r2 = −0.1, so the mean is 0 and the vol is sqrt((0.01 + 0.01) / 2) = 0.1. The
  // quantity is 0.01 × 10000 / 0.1 / 99 ≈ 10.1 units, and that notional of 1000 stays under the
  // cash cap.
  const double r1 = (110.0 - 100.0) / 100.0, r2 = (99.0 - 110.0) / 110.0;
  const double mean = (-0.0 + r1 + r2) / 2.0;
  const double vol = std::sqrt((-0.0 + (r1 - mean) * (r1 - mean) + (r2 - mean) * (r2 - mean)) / 2.0);
  const double z = 0.01 * 10000.0 / vol / 99.0;
  EXPECT_EQ(e->account().qty, std::min(z * 99.0, 10000.0) / 99.0);
}

// --- Feeds ------------------------------------------------------------------

TEST(EngineFeeds, PresenceGuards) {
  auto s = base_spec();
  s.costs.slippage = Slippage{Slippage::Kind::Spread, 0.0};
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  // The engine constructs fine. Spread slippage fails only at the first step that lacks an order
  // book.
  auto r = e->step(flat(0, 1), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(),
            "invalid strategy spec: costs.slippage spread needs an order-book feed; without one every fill              "
            "would be priced at zero slippage");
  auto s2 = base_spec();
  s2.costs.funding = true;
  auto e2 = make_engine(s2);
  ASSERT_TRUE(e2);
  // In the same way, funding fails at the first step that lacks a derivatives tick.
  auto r2 = e2->step(flat(0, 1), {});
  ASSERT_FALSE(r2);
  EXPECT_EQ(r2.error().display(),
            "invalid strategy spec: costs.funding needs a derivatives feed; without one no funding would be              "
            "charged at all");
}

TEST(EngineFeeds, SpreadSlippageFromValidBookOnly) {
  core::OrderBook good{{{99.0, 1.0}}, {{101.0, 1.0}}};
  core::OrderBook crossed{{{101.0, 1.0}}, {{99.0, 1.0}}};
  core::OrderBook bad_level{{{99.0, 1.0}, {98.0, -1.0}}, {{101.0, 1.0}}};
  struct Case {
    const char* name;
    const core::OrderBook* book;
    double fill;
  };
  // The good book has mid 100 and half-spread 1, so a long buy pays 1% and fills at 101. A crossed
  // book, or one with a negative size, is expected to give zero slippage (fill 100) with no error.
  const Case cases[] = {{"valid book", &good, 101.0}, {"crossed book", &crossed, 100.0}, {"bad level", &bad_level, 100.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = entering_spec();
    s.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
    s.costs.slippage = Slippage{Slippage::Kind::Spread, 0.0};
    s.execution.fill_timing = FillTiming::Close;
    auto e = make_engine(s);
    ASSERT_TRUE(e);
    BarFeeds f;
    f.book = c.book;
    ASSERT_TRUE(e->step(flat(0, 100), f));
    EXPECT_EQ(e->account().entry_price, c.fill);
  }
}

TEST(EngineFeeds, FundingChargedOnValidTicksWhileInPosition) {
  auto s = entering_spec();
  s.costs.funding = true;
  s.execution.fill_timing = FillTiming::Close;
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  // The bad copy sets mark_price to 0. Below, that tick is expected to be treated as absent.
  core::DerivativesTick tick{0.001, 100.0, 100.0, 100.0, 1, 1, 1, 1, 1, 1, 1, 0};
  core::DerivativesTick bad = tick;
  bad.mark_price = 0.0;
  BarFeeds f;
  f.derivs = &tick;
  ASSERT_TRUE(e->step(flat(0, 100), f));  // enters at the close: no funding yet
  EXPECT_EQ(e->account().fees, 0.0);
  ASSERT_TRUE(e->step(flat(1, 100), f));
  // Funding is 100 units × mark 100 × rate 0.001 = 10, charged on bar 1, the first bar that starts
  // in position.
  const double charge = 100.0 * 100.0 * 0.001;
  EXPECT_EQ(e->account().fees, charge);
  EXPECT_EQ(e->account().cash, 0.0 - charge);
  f.derivs = &bad;
  ASSERT_TRUE(e->step(flat(2, 100), f));  // absent tick: nothing charged, no error
  EXPECT_EQ(e->account().fees, charge);
  const auto r = std::move(*e).finish();
  EXPECT_EQ(r.fees_paid, charge);
  // Equity on bar 1 is cash (−10) plus 100 units × 100.
  EXPECT_EQ(r.equity[1].equity, -charge + 100.0 * 100.0);
}

// Records what each update saw of the feeds.
class FeedProbe final : public core::IndicatorAdapter {
 public:
  // Records the current feeds, then returns false. No value is written to the out parameter.
  bool update_value(const core::BarContext& ctx, double&) override {
    trades = ctx.trades.size();
    book = ctx.book != nullptr;
    derivs = ctx.derivs.has_value();
    // Reads members[0] only when a section is present.
    section_flags = ctx.section != nullptr && ctx.section->members[0].above_ma;
    section = ctx.section != nullptr;
    reference = ctx.reference;
    first_trade_price = ctx.trades.empty() ? 0.0 : ctx.trades[0].price;
    return false;
  }
  std::span<const core::Output> outputs() const override { return {}; }
  std::uint64_t warm_up() const override { return 0; }
  // Inline statics outlive the probe instance the engine owns, so the test can read them after
  // step.
  inline static std::size_t trades = 0;
  inline static bool book = false, derivs = false, section = false, section_flags = true;
  inline static std::optional<double> reference;
  inline static double first_trade_price = 0.0;
};

TEST(EngineFeeds, IndicatorsSeeValidatedFeeds) {
  auto s = base_spec();
  declare(s, "p", "Probe");
  index_refs(s);
  // The factory ignores the type name and parameters and makes a FeedProbe for every declared
  // indicator.
  auto factory = [](std::string_view, std::span<const double>)
      -> std::expected<std::unique_ptr<core::IndicatorAdapter>, core::BacktestError> {
    return std::make_unique<FeedProbe>();
  };
  auto e = Engine::create(s, 10000.0, factory);
  ASSERT_TRUE(e);
  std::vector<core::TradePrint> prints = {{1.0, 1.0, core::Side::Buy, 0}, {2.0, -1.0, core::Side::Sell, 0},
                                          {3.0, 1.0, core::Side::Sell, 0}};
  // A book with no bids is expected to be withheld from indicators (ctx.book null).
  core::OrderBook empty_bids{{}, {{101.0, 1.0}}};
  core::CrossSection cs{{{0.1, 1.0, false, false, true, true}}, 5};
  core::DerivativesTick tick{0.001, 100.0, 100.0, 100.0, 1, 1, 1, 1, 1, 1, 1, 0};
  BarFeeds f;
  f.trades = prints;
  f.book = &empty_bids;
  f.section = &cs;
  f.derivs = &tick;
  f.reference = 42.0;
  ASSERT_TRUE(e->step(flat(0, 100), f));
  // Of the three prints, the one with size −1.0 is dropped. The remaining two keep their order, so
  // the first price is 1.0.
  EXPECT_EQ(FeedProbe::trades, 2u);  // the negative size is dropped, order kept
  EXPECT_EQ(FeedProbe::first_trade_price, 1.0);
  EXPECT_FALSE(FeedProbe::book);
  EXPECT_TRUE(FeedProbe::derivs);
  EXPECT_TRUE(FeedProbe::section);
  EXPECT_FALSE(FeedProbe::section_flags);
  EXPECT_EQ(FeedProbe::reference, 42.0);
}

// --- Finish -----------------------------------------------------------------

TEST(EngineFinish, ClosesAtLastCloseWithTakerFee) {
  auto s = entering_spec();
  s.costs.taker_bps = 10.0;
  s.execution.fill_timing = FillTiming::Close;
  // Entry at the bar-0 close of 100 for 100 units with a fee of 10. End closes at bar 1's close of
  // 110.
  auto r = run(s, {flat(0, 100), flat(1, 110)});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->trades.size(), 1u);
  const auto& t = r->trades[0];
  EXPECT_EQ(t.reason, ExitReason::End);
  EXPECT_EQ(t.exit_time, 1);
  EXPECT_EQ(t.exit_price, 110.0);
  // The closing fee is 100 × 110 × 0.001 = 11, and pnl = 1000 − 10 − 11 = 979.
  const double qty = 100.0, exit_fee = qty * 110.0 * 0.001;
  EXPECT_EQ(t.pnl, ((110.0 - 100.0) * qty - 10.0) - exit_fee);
  EXPECT_EQ(r->fees_paid, exit_fee + 10.0);
  // pnl comes from the last equity point, before the closing fee.
  EXPECT_EQ(r->metrics.pnl, (-10.0 + 110.0 * qty) - 10000.0);
  EXPECT_EQ(r->equity.size(), 2u);
}

// --- Rule choice, same-bar exits, exit costs --------------------------------

struct RuleCase {
  const char* name;
  bool with_short_exit;
  std::vector<core::Candle> candles;
  // entry time, exit time, signed qty of the first trade
  std::int64_t entry, exit;
  double qty;
};

TEST(EngineRules, ExitRuleFollowsTheSideAndLongWinsATie) {
  // Entry and short entry both hold on bar 0: the long is taken. A long
  // leaves on `exit` (close above 105) even when `short_exit` is given; a
  // short leaves on `short_exit` (close below 95) when it is given.
  const RuleCase cases[] = {
      {"long tie, exit rule", true, {flat(0, 100), flat(1, 106), flat(2, 90)}, 0, 1, 1.0},
      {"long ignores short_exit", true, {flat(0, 100), flat(1, 90), flat(2, 106)}, 0, 2, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = base_spec();
    s.entry = lt(close_(), num(101));
    s.short_entry = lt(close_(), num(101));
    s.exit = gt(close_(), num(105));
    if (c.with_short_exit) s.short_exit = lt(close_(), num(95));
    s.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
    s.execution.fill_timing = FillTiming::Close;
    auto r = run(s, c.candles);
    ASSERT_TRUE(r);
    ASSERT_GE(r->trades.size(), 1u);
    EXPECT_EQ(r->trades[0].entry_time, c.entry);
    EXPECT_EQ(r->trades[0].exit_time, c.exit);
    EXPECT_EQ(r->trades[0].qty, c.qty);
    EXPECT_EQ(r->trades[0].reason, ExitReason::Signal);
  }
  // A short: `short_exit` when given, else `exit`.
  for (bool given : {true, false}) {
    SCOPED_TRACE(given ? "short with short_exit" : "short without short_exit");
    auto s = base_spec();
    s.short_entry = lt(close_(), num(101));
    s.exit = gt(close_(), num(105));
    if (given) s.short_exit = lt(close_(), num(95));
    s.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
    s.execution.fill_timing = FillTiming::Close;
    auto r = run(s, {flat(0, 100), flat(1, 106), flat(2, 90)});
    ASSERT_TRUE(r);
    ASSERT_GE(r->trades.size(), 1u);
    EXPECT_EQ(r->trades[0].qty, -1.0);
    // With short_exit, the short leaves on bar 2's close of 90. Without it, `exit` (close 106 on
    // bar 1) applies.
    EXPECT_EQ(r->trades[0].exit_time, given ? 2 : 1);
  }
}

TEST(EngineRules, BarsSinceEntryCountsFromTheFillBar) {
  // Entered at bar 1's open; the exit rule is first evaluated that same bar
  // with a count of 0, and its pending exit is worked at the next open.
  for (std::uint32_t n : {0u, 2u}) {
    SCOPED_TRACE(n);
    auto s = base_spec();
    // Only bar 0's close of 100 is below 100.5, so the order fills at bar 1's open.
    s.entry = lt(close_(), num(100.5));
    s.exit = Condition::make_bars_since_entry(CompareOp::Eq, n);
    s.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
    auto r = run(s, {flat(0, 100), flat(1, 101), flat(2, 102), flat(3, 103), flat(4, 104), flat(5, 105)});
    ASSERT_TRUE(r);
    ASSERT_GE(r->trades.size(), 1u);
    EXPECT_EQ(r->trades[0].entry_time, 1);
    // A count of n is reached on bar 1 + n. The exit order is then worked at the next open: bar 2
    // for n = 0 and bar 4 for n = 2.
    EXPECT_EQ(r->trades[0].exit_time, static_cast<std::int64_t>(1 + n + 1));
  }
}

TEST(EngineRisk, EntryAtTheOpenMeetsTheSameBarsTrailingStop) {
  // Filled at 110 on bar 1's open; the bar's high of 120 moves the extreme
  // before the check, so the 10% trailing level is 108 and the low of 105
  // reaches it. Without the move the level would be 99 and nothing fires.
  auto s = base_spec();
  s.entry = lt(close_(), num(100.5));
  s.risk.trailing_stop_pct = 10.0;
  s.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
  // Bar 0's close of 100 signals, and the fill is at bar 1's open of 110, so the default fill
  // timing here is the next open.
  auto r = run(s, {flat(0, 100), bar(1, 110, 120, 105, 115)});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->trades.size(), 1u);
  EXPECT_EQ(r->trades[0].entry_time, 1);
  EXPECT_EQ(r->trades[0].exit_time, 1);
  EXPECT_EQ(r->trades[0].reason, ExitReason::TrailingStop);
  EXPECT_EQ(r->trades[0].exit_price, 120.0 * (1.0 - 10.0 / 100.0));
}

TEST(EnginePending, TriggeredEntrySizedToNothingIsConsumed) {
  // The limit is reached on bar 1, whose volume of 0 leaves no size under
  // partial fills: no position and no order left.
  auto s = base_spec();
  s.entry = lt(close_(), num(100.5));
  s.execution.order_type = OrderType::Limit;
  // Limit at 99 from the close of 100. Bar 1's low of 98 reaches it.
  s.execution.limit_offset_pct = -1.0;
  s.execution.partial_fills = true;
  s.execution.max_participation = 0.1;
  auto e = make_engine(s);
  ASSERT_TRUE(e);
  ASSERT_TRUE(e->step(flat(0, 100), {}));
  ASSERT_EQ(e->pending().kind, PendingOrder::Kind::Limit);
  // The sixth argument is the bar volume. Zero volume under partial fills sizes the triggered
  // entry to nothing.
  ASSERT_TRUE(e->step(bar(1, 100, 102, 98, 101, 0.0), {}));
  EXPECT_FALSE(e->account().in_position());
  EXPECT_EQ(e->pending().kind, PendingOrder::Kind::None);
  EXPECT_EQ(e->account().fees, 0.0);
}

TEST(EngineSizing, ExitSlippageAndFees) {
  // Volume impact on the exit takes the position's size against the exit
  // bar's volume; spread slippage on a short's exit buys above the mid.
  {
    auto s = base_spec();
    s.entry = lt(close_(), num(100.5));
    s.exit = gt(close_(), num(105));
    s.sizing = Sizing{Sizing::Kind::FixedQty, 10.0, 0};
    s.costs.slippage = Slippage{Slippage::Kind::VolumeImpact, 0.5};
    s.costs.taker_bps = 10.0;
    s.execution.fill_timing = FillTiming::Close;
    // Entry is 10 units against volume 1000 at 100 × (1 + 0.5 × 0.01) = 100.5. Exit is 10 against
    // volume 100 at 110 × (1 − 0.05) = 104.5.
    auto r = run(s, {flat(0, 100, 1000), flat(1, 110, 100)});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->trades.size(), 1u);
    const double entry = 100.0 * (0.5 * 10.0 / 1000.0 * 1.0 + 1.0);
    const double exit = 110.0 * (1.0 - 0.5 * 10.0 / 100.0);
    EXPECT_EQ(r->trades[0].entry_price, entry);
    EXPECT_EQ(r->trades[0].exit_price, exit);
    const double entry_fee = entry * 10.0 * 0.001, exit_fee = 10.0 * exit * 0.001;
    EXPECT_EQ(r->trades[0].pnl, ((exit - entry) * 10.0 - entry_fee) - exit_fee);
    EXPECT_EQ(r->fees_paid, exit_fee + entry_fee);
  }
  {
    auto s = base_spec();
    s.short_entry = lt(close_(), num(100.5));
    // With no short_exit, `exit` (close above 99.5) closes the short on bar 1.
    s.exit = gt(close_(), num(99.5));
    s.sizing = Sizing{Sizing::Kind::FixedQty, 1.0, 0};
    s.costs.slippage = Slippage{Slippage::Kind::Spread, 0.0};
    s.execution.fill_timing = FillTiming::Close;
    auto e = make_engine(s);
    ASSERT_TRUE(e);
    core::OrderBook narrow{{{99.0, 1.0}}, {{101.0, 1.0}}};
    core::OrderBook wide{{{98.0, 1.0}}, {{102.0, 1.0}}};
    BarFeeds f;
    f.book = &narrow;
    ASSERT_TRUE(e->step(flat(0, 100), f));
    // The narrow book has half-spread 1 over mid 100, which is 1%. The short sells at 99.
    EXPECT_EQ(e->account().entry_price, 100.0 * (((101.0 - 99.0) * 0.5) / ((99.0 + 101.0) * 0.5) * -1.0 + 1.0));
    f.book = &wide;
    ASSERT_TRUE(e->step(flat(1, 100), f));
    ASSERT_EQ(e->account().trades.size(), 1u);
    // The wide book has half-spread 2 over mid 100, which is 2%. The short's closing buy pays 102.
    EXPECT_EQ(e->account().trades[0].exit_price, 100.0 * (1.0 + ((102.0 - 98.0) * 0.5) / ((98.0 + 102.0) * 0.5)));
  }
}

}  // namespace
}  // namespace velmor::backtest
