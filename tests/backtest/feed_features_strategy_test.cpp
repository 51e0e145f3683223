// Strategies whose rules read feed-fed indicators trade exactly where the
// indicator values say; a bar whose feed record is invalid leaves the types
// as a bar without the record would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace feed_features_strategy_test {

using testing::candles_json;
using testing::follow;
using testing::output;
using testing::swinging;
using testing::text_of;
using testing::trades_in;

// Builds a JSON object from a derivatives tick's eleven fields, always in this fixed order, with
// each value written by text_of.
std::string tick_json(const core::DerivativesTick& t) {
  std::string s = "{";
  const std::pair<const char*, double> fields[] = {
      {"funding_rate", t.funding_rate},         {"mark_price", t.mark_price},
      {"index_price", t.index_price},           {"futures_price", t.futures_price},
      {"open_interest", t.open_interest},       {"long_size", t.long_size},
      {"short_size", t.short_size},             {"taker_buy_volume", t.taker_buy_volume},
      {"taker_sell_volume", t.taker_sell_volume}, {"long_liquidation", t.long_liquidation},
      {"short_liquidation", t.short_liquidation},
  };
  for (const auto& [k, v] : fields) {
    // Before the first field `s` holds only the opening brace, so no comma goes before the first
    // key; every later field gets one.
    if (s.size() > 1) s += ',';
    s += '"';
    s += k;
    s += "\":";
    s += text_of(v);
  }
  return s + "}";
}

// Writes one book side as an array of [price,size] pairs in the side's own order; an empty side
// gives "[]".
std::string level_json(const std::vector<core::Level>& side) {
  std::string s = "[";
  for (const auto& l : side) {
    if (s.size() > 1) s += ',';
    s += '[';
    s += text_of(l.price);
    s += ',';
    s += text_of(l.size);
    s += ']';
  }
  return s + "]";
}

// The spec is fixed apart from the indicators and the two rules: symbol BTC, timeframe 1h, one
// unit per trade, fills at the close. `feed` must already be a "key":[...] fragment with no
// leading comma, because the comma is added here; two feeds joined by a comma can be passed as
// one.
std::string request_with(const std::string& indicators, const std::string& entry, const std::string& exit,
                         const std::vector<core::Candle>& cs, const std::string& feed) {
  const std::string spec = R"({"symbol":"BTC","timeframe":"1h","indicators":)" + indicators + R"(,"entry":)" +
                           entry + R"(,"exit":)" + exit +
                           R"(,"sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  return R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "," + feed + "}";
}

// "books":[...], one book per bar.
std::string books_json(const std::vector<core::OrderBook>& books) {
  // Each book becomes {"bids":...,"asks":...} in the order given, so a crossed book is sent
  // exactly as built.
  std::string feed = R"("books":[)";
  for (std::size_t i = 0; i < books.size(); ++i) {
    if (i > 0) feed += ',';
    feed += R"({"bids":)";
    feed += level_json(books[i].bids);
    feed += R"(,"asks":)";
    feed += level_json(books[i].asks);
    feed += '}';
  }
  return feed + "]";
}

// "sections":[...], one cross-section per bar.
std::string sections_json(const std::vector<core::CrossSection>& sections) {
  std::string feed = R"("sections":[)";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) feed += ',';
    feed += R"({"members":[)";
    // Only each member's change and volume are written; the member's other fields never reach the
    // request.
    for (std::size_t k = 0; k < sections[i].members.size(); ++k) {
      if (k > 0) feed += ',';
      feed += R"({"change":)";
      feed += text_of(sections[i].members[k].change);
      feed += R"(,"volume":)";
      feed += text_of(sections[i].members[k].volume);
      feed += '}';
    }
    feed += "]}";
  }
  return feed + "]";
}

// "trades":[...], the prints of each bar.
std::string trades_json(const std::vector<std::vector<core::TradePrint>>& prints) {
  std::string feed = R"("trades":[)";
  for (std::size_t i = 0; i < prints.size(); ++i) {
    if (i > 0) feed += ',';
    feed += '[';
    for (std::size_t k = 0; k < prints[i].size(); ++k) {
      if (k > 0) feed += ',';
      feed += R"({"price":)";
      feed += text_of(prints[i][k].price);
      feed += R"(,"size":)";
      feed += text_of(prints[i][k].size);
      // Any side other than Side::Sell is written as "buy". The print's fourth field is not
      // written.
      feed += prints[i][k].side == core::Side::Sell ? R"(,"side":"sell"})" : R"(,"side":"buy"})";
    }
    feed += ']';
  }
  return feed + "]";
}

// Whether the type's values change when a record the engine refuses is fed
// as given: the refused record would have mattered. ctx_of(i, as_given)
// gives bar i's context.
template <class CtxOf>
bool refused_record_matters(const std::string& type, const std::vector<double>& params, std::size_t bars,
                            CtxOf ctx_of) {
  // Two separate instances start from the same fresh state, so any difference in output comes only
  // from the contexts fed to them. If either build fails, the function returns false and the
  // caller's EXPECT_TRUE fails.
  auto dropped = registry::build_indicator(type, params);
  auto given = registry::build_indicator(type, params);
  if (!dropped || !given) return false;
  bool differs = false;
  for (std::size_t i = 0; i < bars; ++i)
    differs = (*dropped)->update(ctx_of(i, false)) != (*given)->update(ctx_of(i, true)) || differs;
  return differs;
}

TEST(FeedFeatureStrategies, DerivativesFundingAndLiquidations) {
  // Funding rates are rounded to steps of 1e-8. For example, at i=1 sin(0.6) is about 0.5646,
  // which gives 5646 and a rate of 5.646e-5. Liquidations cycle with periods 5 and 3 so that the
  // imbalance changes sign.
  const auto cs = swinging(70);
  std::vector<core::DerivativesTick> ticks;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const double x = static_cast<double>(i);
    core::DerivativesTick t;
    t.funding_rate = std::round(std::sin(x * 0.6) * 1e4) / 1e8;
    t.mark_price = cs[i].close;
    t.index_price = cs[i].close;
    t.futures_price = cs[i].close;
    t.open_interest = 1000.0 + x;
    t.long_size = t.short_size = t.taker_buy_volume = t.taker_sell_volume = 1.0;
    t.long_liquidation = static_cast<double>(i % 5);
    t.short_liquidation = static_cast<double>(i % 3);
    ticks.push_back(t);
  }
  // Two snapshots the engine refuses: a zero mark price, a negative size.
  const std::size_t bad[] = {12, 31};
  // A zero mark price on one bar and a negative long size on another give two different ways to
  // fail validation.
  ticks[bad[0]].mark_price = 0.0;
  ticks[bad[1]].long_size = -1.0;

  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h",)"
      R"("indicators":{"fz":{"type":"FundingRateZScore","params":[4]},"liq":{"type":"LiquidationFeatures","params":[]}},)"
      R"("entry":{"gt":["fz",0.3]},"exit":{"lt":["liq.imbalance",0]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  std::string derivs = "[";
  for (const auto& t : ticks) {
    if (derivs.size() > 1) derivs += ',';
    derivs += tick_json(t);
  }
  derivs += "]";
  // The feed goes under "derivs" as one array with one tick per candle, including the two bad
  // ticks as built.
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + R"(,"derivs":)" + derivs + "}");
  ASSERT_TRUE(out) << out.error().display();

  // By hand, with the refused snapshots as bars without one.
  auto fz = registry::build_indicator("FundingRateZScore", std::vector<double>{4});
  auto liq = registry::build_indicator("LiquidationFeatures", std::vector<double>{});
  ASSERT_TRUE(fz && liq);
  // The expected run uses the same warm-up as the longer of the two indicators, so both are read
  // from the same bar.
  const std::uint64_t warm = std::max((*fz)->warm_up(), (*liq)->warm_up());
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const bool refused = std::find(std::begin(bad), std::end(bad), i) != std::end(bad);
    // A refused tick reaches the hand-run indicators as no tick at all, which is what the engine
    // is expected to do.
    const std::optional<core::DerivativesTick> t = refused ? std::nullopt : std::optional(ticks[i]);
    // Only the derivatives slot and the candle are filled here; there are no trades, no book and
    // no cross-section.
    const core::BarContext ctx{std::nullopt, t, cs[i], {}, nullptr, nullptr};
    const auto z = (*fz)->update(ctx);
    const bool has_liq = (*liq)->update(ctx).has_value();
    // This holds unless the z-score gives a value on a refused bar. A refused tick must leave it
    // with no output for that bar.
    EXPECT_EQ(z.has_value() && !refused, z.has_value()) << i;
    // Both updates above run even during warm-up, so the indicators' state has advanced past these
    // bars when the rules start to count.
    if (i < warm) return std::pair{false, false};
    // The named output "imbalance" is read only when the update gave a value, which matches the
    // spec's "liq.imbalance".
    const auto imbalance = has_liq ? output(**liq, "imbalance") : std::nullopt;
    return std::pair{z && *z > 0.3, imbalance && *imbalance < 0.0};
  });
  // At least two trades are required, so an engine that never trades cannot pass by matching an
  // empty list.
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

TEST(FeedFeatureStrategies, BookImbalanceAndOrderFlow) {
  const auto cs = swinging(70);
  std::vector<core::OrderBook> books;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const double x = static_cast<double>(i);
    // The top bid and ask sit 0.05 either side of the close, and both are shifted by `step`, which
    // lies in ±0.04 at steps of 0.01. At i=1 the bid size is 3, the ask size is 4 and the step is
    // 0.03, so the top levels are mid-0.02 and mid+0.08.
    const double mid = cs[i].close;
    const double bid_sz = 2.0 + static_cast<double>(i % 4);
    const double ask_sz = 2.0 + static_cast<double>((i * 7) % 5);
    const double step = std::round(std::sin(x * 0.8) * 4.0) / 100.0;
    books.push_back(core::OrderBook{{{mid - 0.05 + step, bid_sz}, {mid - 0.5, 3.0}},
                                    {{mid + 0.05 + step, ask_sz}, {mid + 0.5, 1.0}}});
  }
  // The engine refuses a crossed book: the types see no book on that bar.
  const std::size_t crossed = 20;
  // After the swap the best bid (mid+0.5 and up) is above the best ask (mid-0.5), so the book is
  // crossed.
  std::swap(books[crossed].bids, books[crossed].asks);

  const std::string feed = books_json(books);
  auto out = run_request(request_with(
      R"({"ofi":{"type":"OrderFlowImbalance","params":[3]},"imb":{"type":"OrderBookImbalanceTop1","params":[]}})",
      R"({"gt":["ofi",1]})", R"({"lt":["imb",-0.1]})", cs, feed));
  ASSERT_TRUE(out) << out.error().display();

  auto ofi = registry::build_indicator("OrderFlowImbalance", std::vector<double>{3});
  auto imb = registry::build_indicator("OrderBookImbalanceTop1", std::vector<double>{});
  ASSERT_TRUE(ofi && imb);
  const auto want = follow(cs, std::max((*ofi)->warm_up(), (*imb)->warm_up()), [&](std::size_t i) {
    const core::OrderBook* b = i == crossed ? nullptr : &books[i];
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, b, nullptr};
    const auto f = (*ofi)->update(ctx);
    const auto m = (*imb)->update(ctx);
    return std::pair{f && *f > 1.0, m && *m < -0.1};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

TEST(FeedFeatureStrategies, BreadthTickIndexAndAdvanceDecline) {
  const auto cs = swinging(60);
  std::vector<core::CrossSection> sections;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    core::CrossSection s;
    for (std::size_t k = 0; k < 6; ++k) {
      // The first i%7 members advance by 0.5 and the rest decline by 0.25. At i=9 that gives two
      // advancers and four decliners; at i%7==0 all six decline.
      const double change = k < i % 7 ? 0.5 : -0.25;
      s.members.push_back({change, 100.0 + static_cast<double>(k), false, false, false, false});
    }
    sections.push_back(s);
  }
  // The engine refuses an empty section: the types see none on that bar.
  const std::size_t empty = 17;
  sections[empty].members.clear();

  const std::string feed = sections_json(sections);
  auto out = run_request(request_with(
      R"({"tick":{"type":"TickIndex","params":[]},"adr":{"type":"AdvanceDeclineRatio","params":[]}})",
      R"({"gt":["tick",1]})", R"({"lt":["adr",0.5]})", cs, feed));
  ASSERT_TRUE(out) << out.error().display();

  auto tick = registry::build_indicator("TickIndex", std::vector<double>{});
  auto adr = registry::build_indicator("AdvanceDeclineRatio", std::vector<double>{});
  ASSERT_TRUE(tick && adr);
  // Here the warm-up passed to follow is a fixed 1, not taken from the indicators.
  const auto want = follow(cs, 1, [&](std::size_t i) {
    const core::CrossSection* s = i == empty ? nullptr : &sections[i];
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, s};
    const auto t = (*tick)->update(ctx);
    const auto r = (*adr)->update(ctx);
    return std::pair{t && *t > 1.0, r && *r < 0.5};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

TEST(FeedFeatureStrategies, TradeImbalanceAndSignedVolume) {
  const auto cs = swinging(60);
  std::vector<std::vector<core::TradePrint>> prints;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    std::vector<core::TradePrint> bar;
    for (std::size_t k = 0; k < 3; ++k) {
      // A print is a sell when (i/4+k)%3==0, or on every bar where i is a multiple of 9. At i=5
      // the prints of size 1 and 2 are buys and the print of size 3 is a sell.
      const bool sell = (i / 4 + k) % 3 == 0 || i % 9 == 0;
      bar.push_back({cs[i].close, 1.0 + static_cast<double>(k), sell ? core::Side::Sell : core::Side::Buy, 0});
    }
    prints.push_back(bar);
  }
  // The engine drops a print with a zero price; the good prints around it
  // still count.
  const std::size_t spoiled = 14;
  // The zero-price sell of size 50 goes between the first and second good prints, so the good
  // prints on both sides of it remain.
  prints[spoiled].insert(prints[spoiled].begin() + 1, core::TradePrint{0.0, 50.0, core::Side::Sell, 0});

  const std::string feed = trades_json(prints);
  auto out = run_request(request_with(
      R"({"ti":{"type":"TradeImbalance","params":[4]},"sv":{"type":"SignedVolume","params":[]}})",
      R"({"gt":["ti",0.3]})", R"({"lt":["sv",0]})", cs, feed));
  ASSERT_TRUE(out) << out.error().display();

  auto ti = registry::build_indicator("TradeImbalance", std::vector<double>{4});
  auto sv = registry::build_indicator("SignedVolume", std::vector<double>{});
  ASSERT_TRUE(ti && sv);
  // `valid` is the feed as the engine should see it: the same prints with only the bad one
  // removed.
  auto valid = prints;
  valid[spoiled].erase(valid[spoiled].begin() + 1);
  const auto want = follow(cs, std::max((*ti)->warm_up(), (*sv)->warm_up()), [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], valid[i], nullptr, nullptr};
    const auto a = (*ti)->update(ctx);
    const auto b = (*sv)->update(ctx);
    return std::pair{a && *a > 0.3, b && *b < 0.0};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

TEST(FeedFeatureStrategies, McClellanOscillatorAndBreadthThrust) {
  const auto cs = swinging(70);
  std::vector<core::CrossSection> sections;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    core::CrossSection s;
    // The number of advancers cycles through 0..7 as (3i)%8. Past the advancers, members with
    // k%3==0 are unchanged and the others decline. At i=1 members 0–2 advance, 3 and 6 are
    // unchanged, and 4 and 5 decline.
    const std::size_t advancers = (i * 3) % 8;
    for (std::size_t k = 0; k < 7; ++k) {
      const double change = k < advancers ? 0.5 : (k % 3 == 0 ? 0.0 : -0.25);
      s.members.push_back({change, 100.0 + static_cast<double>(k), false, false, false, false});
    }
    sections.push_back(s);
  }
  // An empty section is refused by the engine: the averages and the
  // oscillator skip that bar.
  const std::size_t empty = 19;
  sections[empty].members.clear();

  auto out = run_request(request_with(
      R"({"mco":{"type":"McClellanOscillator","params":[]},"thrust":{"type":"BreadthThrust","params":[3]}})",
      R"({"gt":["mco",40]})", R"({"lt":["thrust",0.4]})", cs, sections_json(sections)));
  ASSERT_TRUE(out) << out.error().display();

  auto mco = registry::build_indicator("McClellanOscillator", std::vector<double>{});
  auto thrust = registry::build_indicator("BreadthThrust", std::vector<double>{3});
  ASSERT_TRUE(mco && thrust);
  const auto want = follow(cs, std::max((*mco)->warm_up(), (*thrust)->warm_up()), [&](std::size_t i) {
    const core::CrossSection* s = i == empty ? nullptr : &sections[i];
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, s};
    const auto m = (*mco)->update(ctx);
    const auto t = (*thrust)->update(ctx);
    // The oscillator gives a value from the very first bar and misses only the empty bar.
    EXPECT_EQ(m.has_value(), i != empty) << i;
    return std::pair{m && *m > 40.0, t && *t < 0.4};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
  EXPECT_TRUE(refused_record_matters("McClellanOscillator", {}, cs.size(), [&](std::size_t i, bool as_given) {
    // As given, the empty section itself is passed; when dropped, no section is passed. The test
    // expects these to differ, so skipping the bar is visible in the output.
    const core::CrossSection* s = i == empty && !as_given ? nullptr : &sections[i];
    return core::BarContext{std::nullopt, std::nullopt, cs[i], {}, nullptr, s};
  }));
}

TEST(FeedFeatureStrategies, VpinAndRollSpread) {
  const auto cs = swinging(70);
  std::vector<std::vector<core::TradePrint>> prints;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    std::vector<core::TradePrint> bar;
    for (std::size_t k = 0; k < 4; ++k) {
      const bool sell = (i / 5 + k) % 4 == 0 || (i / 7) % 2 == 1;
      // Prices alternate between +0.25·(i%3) and -0.25·(i%3) around the close, which gives a price
      // bounce on two bars out of three; sizes cycle through 1..3.
      const double bounce = (k % 2 == 0 ? 0.25 : -0.25) * static_cast<double>(i % 3);
      bar.push_back({cs[i].close + bounce, 1.0 + static_cast<double>((i + k) % 3), sell ? core::Side::Sell : core::Side::Buy,
                     0});
    }
    prints.push_back(bar);
  }
  // A zero-price print of size 50 among good ones: dropped by the engine,
  // it would have filled many buckets.
  const std::size_t spoiled = 23;
  // The bad print is a buy of size 50 placed third among four good prints.
  prints[spoiled].insert(prints[spoiled].begin() + 2, core::TradePrint{0.0, 50.0, core::Side::Buy, 0});

  auto out = run_request(request_with(
      R"({"vpin":{"type":"Vpin","params":[5,3]},"roll":{"type":"RollMeasure","params":[6]}})",
      R"({"gt":["vpin",0.6]})", R"({"lt":["roll",0.3]})", cs, trades_json(prints)));
  ASSERT_TRUE(out) << out.error().display();

  auto vpin = registry::build_indicator("Vpin", std::vector<double>{5, 3});
  auto roll = registry::build_indicator("RollMeasure", std::vector<double>{6});
  ASSERT_TRUE(vpin && roll);
  auto valid = prints;
  valid[spoiled].erase(valid[spoiled].begin() + 2);
  const auto want = follow(cs, std::max((*vpin)->warm_up(), (*roll)->warm_up()), [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], valid[i], nullptr, nullptr};
    const auto v = (*vpin)->update(ctx);
    const auto r = (*roll)->update(ctx);
    return std::pair{v && *v > 0.6, r && *r < 0.3};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
  EXPECT_TRUE(refused_record_matters("Vpin", {5, 3}, cs.size(), [&](std::size_t i, bool as_given) {
    // As given, the list still holds the size-50 zero-price print; the other run gets the filtered
    // list.
    return core::BarContext{std::nullopt, std::nullopt, cs[i], as_given ? prints[i] : valid[i], nullptr, nullptr};
  }));
}

TEST(FeedFeatureStrategies, EffectiveSpreadAndKylesLambda) {
  const auto cs = swinging(70);
  std::vector<core::OrderBook> books;
  std::vector<std::vector<core::TradePrint>> prints;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    // The mid is moved off the close by 0, 0.125 or 0.25, and a single level sits 0.125 either
    // side of it.
    const double mid = cs[i].close + 0.125 * static_cast<double>(i % 3);
    books.push_back(core::OrderBook{{{mid - 0.125, 2.0}}, {{mid + 0.125, 2.0}}});
    std::vector<core::TradePrint> bar;
    for (std::size_t k = 0; k < 3; ++k) {
      const bool sell = (i + k) % 3 == 0 || i % 8 < 2;
      // Sells trade at the bid and buys at the ask. On bars where i%5==0 the third print trades on
      // the other side. At i=5 that print is a buy, so it trades at mid-0.125.
      const double px = mid + (sell ? -0.125 : 0.125) * (k == 2 && i % 5 == 0 ? -1.0 : 1.0);
      bar.push_back({px, 1.0 + static_cast<double>((i * 7 + k) % 4), sell ? core::Side::Sell : core::Side::Buy, 0});
    }
    prints.push_back(bar);
  }
  // A negative size among good prints is dropped; a crossed book is
  // refused, so that bar's mid is the close.
  const std::size_t spoiled = 16;
  // The negative-size print trades at the close and sits second in that bar.
  prints[spoiled].insert(prints[spoiled].begin() + 1, core::TradePrint{cs[spoiled].close, -4.0, core::Side::Buy, 0});
  const std::size_t crossed = 28;
  std::swap(books[crossed].bids, books[crossed].asks);

  auto out = run_request(request_with(
      R"({"eff":{"type":"EffectiveSpread","params":[]},"kyle":{"type":"KylesLambda","params":[5]}})",
      R"({"gt":["kyle",0]})", R"({"lt":["eff",0]})", cs, books_json(books) + "," + trades_json(prints)));
  ASSERT_TRUE(out) << out.error().display();

  auto eff = registry::build_indicator("EffectiveSpread", std::vector<double>{});
  auto kyle = registry::build_indicator("KylesLambda", std::vector<double>{5});
  ASSERT_TRUE(eff && kyle);
  auto valid = prints;
  valid[spoiled].erase(valid[spoiled].begin() + 1);
  const auto want = follow(cs, std::max((*eff)->warm_up(), (*kyle)->warm_up()), [&](std::size_t i) {
    const core::OrderBook* b = i == crossed ? nullptr : &books[i];
    // Both the book and the trades go in one context, because both indicators read trades against
    // quotes.
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], valid[i], b, nullptr};
    const auto e = (*eff)->update(ctx);
    const auto k = (*kyle)->update(ctx);
    // Entry is on the lambda and exit on the spread, in the order the spec's rules use.
    return std::pair{k && *k > 0.0, e && *e < 0.0};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
  // The crossed book's midpoint is not the close; the dropped print's
  // negative size would have entered the regression.
  EXPECT_TRUE(refused_record_matters("EffectiveSpread", {}, cs.size(), [&](std::size_t i, bool as_given) {
    // Only the book varies here; both runs get the filtered prints.
    const core::OrderBook* b = i == crossed && !as_given ? nullptr : &books[i];
    return core::BarContext{std::nullopt, std::nullopt, cs[i], valid[i], b, nullptr};
  }));
  EXPECT_TRUE(refused_record_matters("KylesLambda", {5}, cs.size(), [&](std::size_t i, bool as_given) {
    // The crossed book is left out in both runs, so only the prints differ.
    const core::OrderBook* b = i == crossed ? nullptr : &books[i];
    return core::BarContext{std::nullopt, std::nullopt, cs[i], as_given ? prints[i] : valid[i], b, nullptr};
  }));
}

// A strategy with funding charged trades on the funding rate itself: long
// while the rate is negative, so it is paid. The trades follow the rate;
// only the fees tell the run with funding from the one without.
TEST(FeedFeatureStrategies, FundingRateWithFundingCharged) {
  const auto cs = swinging(60);
  std::string derivs = "[";
  std::vector<double> rates;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    core::DerivativesTick t;
    // Rates stay within ±1e-3 in steps of 1e-7. At i=2 sin(0.9) is about 0.7833, which gives
    // 7.833e-4 and is above the exit level. At i=7 the rate is -8.4e-6, below zero, which is an
    // entry.
    t.funding_rate = std::round(std::sin(static_cast<double>(i) * 0.45) * 1e4) / 1e7;
    t.mark_price = t.index_price = t.futures_price = cs[i].close;
    t.open_interest = t.long_size = t.short_size = t.taker_buy_volume = t.taker_sell_volume = 1.0;
    t.long_liquidation = t.short_liquidation = 0.0;
    rates.push_back(t.funding_rate);
    if (derivs.size() > 1) derivs += ',';
    derivs += tick_json(t);
  }
  derivs += "]";
  // The two requests are the same except for costs.funding, so any difference in output comes from
  // funding alone.
  auto request = [&](bool funding) {
    const std::string spec = std::string(R"({"symbol":"BTC","timeframe":"1h",)"
                                         R"("indicators":{"f":{"type":"FundingRate","params":[]}},)"
                                         R"("entry":{"lt":["f",0]},"exit":{"gt":["f",0.0005]},)"
                                         R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"},)"
                                         R"("costs":{"funding":)") +
                             (funding ? "true" : "false") + "}}";
    return R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + R"(,"derivs":)" + derivs + "}";
  };
  auto charged = run_request(request(true));
  auto free = run_request(request(false));
  ASSERT_TRUE(charged && free);

  // The expected trades come straight from the rates, with no indicator instance, since the rule
  // reads the rate unchanged.
  const auto want = follow(cs, 1, [&](std::size_t i) { return std::pair{rates[i] < 0.0, rates[i] > 0.0005}; });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*charged), want) << *charged;
  EXPECT_EQ(trades_in(*free), want);
  auto fees = [](const std::string& out) {
    const auto at = out.find("\"fees_paid\":");
    // Takes the text from "fees_paid": up to the next comma or closing brace. If the key is
    // missing it gives an empty string, which fails both checks below.
    return at == std::string::npos ? std::string() : out.substr(at, out.find_first_of(",}", at) - at);
  };
  EXPECT_EQ(fees(*free), "\"fees_paid\":0.0");
  EXPECT_NE(fees(*charged), fees(*free));
}

// Spread slippage and a rule on the quoted spread read the same books.
TEST(FeedFeatureStrategies, QuotedSpreadWithSpreadSlippage) {
  const auto cs = swinging(60);
  std::vector<core::OrderBook> books;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    // Half the spread cycles through 0.01..0.07. At i=1 it is 0.06, so the book is close±0.06.
    const double half = 0.01 * static_cast<double>(1 + (i * 5) % 7);
    books.push_back(core::OrderBook{{{cs[i].close - half, 2.0}}, {{cs[i].close + half, 3.0}}});
  }
  const std::string spec = R"({"symbol":"BTC","timeframe":"1h",)"
                           R"("indicators":{"qs":{"type":"QuotedSpread","params":[]}},)"
                           R"("entry":{"lt":["qs",5]},"exit":{"gt":["qs",11]},)"
                           R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"},)"
                           R"("costs":{"slippage":{"type":"spread"}}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "," + books_json(books) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto qs = registry::build_indicator("QuotedSpread", std::vector<double>{});
  ASSERT_TRUE(qs);
  // The expected rules read the indicator's own output, so the thresholds 5 and 11 are compared in
  // whatever units it reports.
  const auto want = follow(cs, (*qs)->warm_up(), [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, &books[i], nullptr};
    const auto v = (*qs)->update(ctx);
    return std::pair{v && *v < 5.0, v && *v > 11.0};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

// The leverage estimate reads the close against the reference close.
TEST(FeedFeatureStrategies, EstimatedLeverageRatioFromTheReference) {
  const auto cs = swinging(60);
  // The reference is the candle series scaled by f in [0.48, 0.52], so close over reference close
  // lies between 2/1.04 ≈ 1.923 and 2/0.96 ≈ 2.083.
  std::vector<core::Candle> rs = cs;
  for (std::size_t i = 0; i < rs.size(); ++i) {
    const double f = 0.5 * (1.0 + 0.04 * std::sin(static_cast<double>(i) * 0.7));
    rs[i].open *= f;
    rs[i].high *= f;
    rs[i].low *= f;
    rs[i].close *= f;
  }
  const std::string spec = R"({"symbol":"BTC","timeframe":"1h",)"
                           R"("indicators":{"lev":{"type":"EstimatedLeverageRatio","params":[]}},)"
                           R"("entry":{"gt":["lev",2.05]},"exit":{"lt":["lev",1.97]},)"
                           R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + R"(,"reference":)" +
                         candles_json(rs) + "}");
  ASSERT_TRUE(out) << out.error().display();
  const auto want = follow(cs, 1, [&](std::size_t i) {
    // Entry (above 2.05) needs sin(0.7i) below about -0.61, and exit (below 1.97) needs it above
    // about 0.38, so the position opens and closes as the sine swings.
    const double lev = cs[i].close / rs[i].close;
    return std::pair{lev > 2.05, lev < 1.97};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
