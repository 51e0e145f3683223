/*
 * Tests the validate overloads for candles, trade prints, book levels, order books, derivatives
 * ticks and cross-sections by comparing each displayed error, or "ok", with the expected text.
 * Many cases break several rules at once, so they also fix which rule reports first. Candles are
 * further checked on an exhaustive grid against the quick per-bar check candle_ok. Derivatives
 * ticks start from one valid baseline and change a single field per case through a member pointer.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::core {
namespace validate_test {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// The smallest positive subnormal double, used to show that "positive" means strictly above zero
// with no larger floor.
constexpr double MIN_SUB = 5e-324;

// The displayed error, or "ok".
template <class R>
std::string verdict(const R& r) {
  // validate returns an expected-like result: it is truthy on success, and on failure
  // error().display() gives the kind prefix followed by the rule text.
  auto v = validate(r);
  return v ? std::string("ok") : v.error().display();
}

// The cases fix this order of candle rules: prices finite, volume finite, volume non-negative,
// high >= low, high >= open and close, then low <= open and close.
TEST(ValidateCandle, RulesInOrder) {
  struct Case {
    Candle c;
    const char* shown;
  };
  // Fields run timestamp, open, high, low, close, volume. A volume of -0.0 passes because it does
  // not compare below zero, while -1e-300 fails.
  const Case cases[] = {
      {{0, 5, 5, 5, 5, 0}, "ok"},
      {{0, 5, 5, 5, 5, -0.0}, "ok"},
      {{0, 100, 101, 99, 100.5, 7}, "ok"},
      {{0, 5, 5, 5, 5, -1e-300}, "invalid candle: volume must be non-negative"},
      {{0, NaN, 5, 5, 5, 0}, "invalid candle: open, high, low, close must all be finite"},
      {{0, 5, INF, 5, 5, 0}, "invalid candle: open, high, low, close must all be finite"},
      {{0, 5, 5, -INF, 5, 0}, "invalid candle: open, high, low, close must all be finite"},
      {{0, 5, 5, 5, NaN, NaN}, "invalid candle: open, high, low, close must all be finite"},
      {{0, 5, 5, 5, 5, INF}, "invalid candle: volume must be finite"},
      // Check 1 looks at the prices only; volume comes before the price comparisons.
      {{0, 5, -1, 5, 5, NaN}, "invalid candle: volume must be finite"},
      {{0, 5, -1, 5, 5, -1}, "invalid candle: volume must be non-negative"},
      // Breaks checks 5 and 6: check 5 reports.
      {{0, 12, 10, 9, 8, 0}, "invalid candle: high must be >= open and >= close"},
      // High below low wins even with the open outside both.
      {{0, 20, 9, 10, 9.5, 0}, "invalid candle: high must be >= low"},
      {{0, 5, 10, 4, 11, 0}, "invalid candle: high must be >= open and >= close"},
      {{0, 3, 10, 4, 5, 0}, "invalid candle: low must be <= open and <= close"},
      {{0, 5, 10, 4, 3, 0}, "invalid candle: low must be <= open and <= close"},
      // Negative prices are not a candle rule.
      {{0, -5, -4, -6, -5, 0}, "ok"},
  };
  // Each case is checked twice: the full message from validate, and candle_ok, which must be true
  // exactly when the message is "ok".
  for (const auto& c : cases) {
    EXPECT_EQ(verdict(c.c), c.shown) << c.c.open << ' ' << c.c.high << ' ' << c.c.low << ' ' << c.c.close;
    EXPECT_EQ(candle_ok(c.c), std::string(c.shown) == "ok") << c.c.open << ' ' << c.c.high;
  }
}

// The per-bar check agrees with the full rules on every mix of ordinary,
// equal, signed-zero and non-finite fields.
TEST(ValidateCandle, QuickCheckAgreesWithRules) {
  // Eight values across five fields give 8^5 = 32768 candles. This covers every ordering among
  // ordinary values, both signed zeros and each non-finite kind.
  const double vals[] = {-1.0, -0.0, 0.0, 1.0, 2.0, NaN, INF, -INF};
  std::size_t checked = 0;
  for (double o : vals)
    for (double h : vals)
      for (double l : vals)
        for (double c : vals)
          for (double v : vals) {
            const Candle k{0, o, h, l, c, v};
            // ASSERT stops at the first disagreement, so one fault does not print thousands of
            // failures.
            ASSERT_EQ(candle_ok(k), validate(k).has_value()) << o << ' ' << h << ' ' << l << ' ' << c << ' ' << v;
            ++checked;
          }
  // Confirms the nested loops visited every combination.
  EXPECT_EQ(checked, 32768u);
}

TEST(ValidateCandle, KindIsInvalidCandle) {
  // High 0 is below low 2, so the high-versus-low rule fires.
  auto r = validate(Candle{0, 1, 0, 2, 1, 0});
  ASSERT_FALSE(r);
  // The error compares equal to the kind-tagged value built from the bare rule text, without the
  // displayed prefix.
  EXPECT_EQ(r.error(), IndicatorError::invalid_candle("high must be >= low"));
}

// A price must be finite and strictly positive, and a size finite and non-negative. A -0.0 size
// passes, a -0.0 price fails, and the fourth field passes at -5. In {-1, -1} the price is reported
// before the size.
TEST(ValidateTradePrint, Rules) {
  struct Case {
    TradePrint t;
    const char* shown;
  };
  const Case cases[] = {
      {{MIN_SUB, -0.0, Side::Buy, 0}, "ok"},
      {{10, 0, Side::Sell, -5}, "ok"},
      {{0, 1, Side::Buy, 0}, "invalid trade: trade price must be finite and positive"},
      {{-0.0, 1, Side::Buy, 0}, "invalid trade: trade price must be finite and positive"},
      {{-1, -1, Side::Buy, 0}, "invalid trade: trade price must be finite and positive"},
      {{NaN, 1, Side::Buy, 0}, "invalid trade: trade price must be finite and positive"},
      {{INF, 1, Side::Buy, 0}, "invalid trade: trade price must be finite and positive"},
      {{1, -1e-300, Side::Buy, 0}, "invalid trade: trade size must be finite and non-negative"},
      {{1, NaN, Side::Buy, 0}, "invalid trade: trade size must be finite and non-negative"},
      {{1, INF, Side::Buy, 0}, "invalid trade: trade size must be finite and non-negative"},
  };
  for (const auto& c : cases) EXPECT_EQ(verdict(c.t), c.shown) << c.t.price << ' ' << c.t.size;
}

// Levels follow the trade-print pattern. {NaN, -1} shows the price rule is reported before the
// size rule.
TEST(ValidateLevel, Rules) {
  struct Case {
    Level l;
    const char* shown;
  };
  const Case cases[] = {
      {{MIN_SUB, -0.0}, "ok"},
      {{0, 1}, "invalid order book: level price must be finite and positive"},
      {{INF, 1}, "invalid order book: level price must be finite and positive"},
      {{NaN, -1}, "invalid order book: level price must be finite and positive"},
      {{1, -1}, "invalid order book: level size must be finite and non-negative"},
      {{1, INF}, "invalid order book: level size must be finite and non-negative"},
  };
  for (const auto& c : cases) EXPECT_EQ(verdict(c.l), c.shown) << c.l.price << ' ' << c.l.size;
}

// Every level is validated first, bids then asks, each from its first level. Bid ordering, ask
// ordering and crossing follow in that order. Equal neighbouring prices break strict ordering, and
// an equal best bid and best ask counts as crossed.
TEST(ValidateOrderBook, RulesInOrder) {
  struct Case {
    OrderBook b;
    const char* shown;
  };
  const Case cases[] = {
      {{{{100, 1}, {99, 0}}, {{101, 2}, {102, -0.0}}}, "ok"},
      {{{{100, 1}}, {{100.5, 1}}}, "ok"},
      {{{{100, 1}, {100, 1}}, {{101, 1}}}, "invalid order book: bids must be strictly descending in price"},
      {{{{100, 1}, {101, 1}}, {{102, 1}}}, "invalid order book: bids must be strictly descending in price"},
      {{{{100, 1}}, {{101, 1}, {101, 1}}}, "invalid order book: asks must be strictly ascending in price"},
      {{{{100, 1}}, {{102, 1}, {101, 1}}}, "invalid order book: asks must be strictly ascending in price"},
      {{{{100, 1}}, {{100, 1}}}, "invalid order book: order book must be uncrossed (best_bid < best_ask)"},
      {{{{101, 1}}, {{100, 1}}}, "invalid order book: order book must be uncrossed (best_bid < best_ask)"},
      {{{}, {{101, 1}}}, "invalid order book: order book must have at least one bid and one ask"},
      {{{{100, 1}}, {}}, "invalid order book: order book must have at least one bid and one ask"},
      {{{}, {}}, "invalid order book: order book must have at least one bid and one ask"},
      // Level checks come first: empty bids and a zero-priced ask.
      {{{}, {{0, 1}}}, "invalid order book: level price must be finite and positive"},
      // Bids are checked before asks, each from the first level on.
      {{{{100, -1}}, {{0, 1}}}, "invalid order book: level size must be finite and non-negative"},
      {{{{100, 1}, {99, NaN}}, {{101, 1}}}, "invalid order book: level size must be finite and non-negative"},
      // Level failure beats an ordering fault seen earlier in the list.
      {{{{99, 1}, {100, 1}}, {{101, 1}, {0, 1}}}, "invalid order book: level price must be finite and positive"},
      // Bid ordering is reported before ask ordering and crossing.
      {{{{99, 1}, {100, 1}}, {{98, 1}, {97, 1}}}, "invalid order book: bids must be strictly descending in price"},
      {{{{100, 1}}, {{99, 1}, {98, 1}}}, "invalid order book: asks must be strictly ascending in price"},
  };
  // Cases are identified by index because an order book is not streamed into the failure message.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(verdict(cases[i].b), cases[i].shown) << "case " << i;
}

// A baseline tick that passes validation, so each case below isolates the single field it changes.
DerivativesTick tick() { return {0.0001, 100, 100, 101, 5000, 10, 12, 3, 4, 0, 0, 0}; }

TEST(ValidateDerivativesTick, RulesInOrder) {
  struct Case {
    // A pointer to a double member lets one table cover every checked field.
    double DerivativesTick::*field;
    double value;
    const char* shown;
  };
  const char* const prices =
      "invalid derivatives tick: mark_price, index_price and futures_price must be finite and positive";
  const char* const sizes =
      "invalid derivatives tick: open interest, sizes, volumes and liquidations must be finite and non-negative";
  // The funding rate only has to be finite, so it may be negative. The three prices must be finite
  // and strictly positive; the subnormal mark price passes. All other fields must be finite and
  // non-negative, with -0.0 allowed.
  const Case cases[] = {
      {&DerivativesTick::funding_rate, -0.5, "ok"},
      {&DerivativesTick::open_interest, -0.0, "ok"},
      {&DerivativesTick::mark_price, MIN_SUB, "ok"},
      {&DerivativesTick::funding_rate, NaN, "invalid derivatives tick: funding_rate must be finite"},
      {&DerivativesTick::funding_rate, -INF, "invalid derivatives tick: funding_rate must be finite"},
      {&DerivativesTick::mark_price, 0, prices},
      {&DerivativesTick::index_price, -1, prices},
      {&DerivativesTick::futures_price, INF, prices},
      {&DerivativesTick::open_interest, -1, sizes},
      {&DerivativesTick::long_size, NaN, sizes},
      {&DerivativesTick::short_size, -1e-300, sizes},
      {&DerivativesTick::taker_buy_volume, INF, sizes},
      {&DerivativesTick::taker_sell_volume, -1, sizes},
      {&DerivativesTick::long_liquidation, -1, sizes},
      {&DerivativesTick::short_liquidation, -1, sizes},
  };
  for (const auto& c : cases) {
    // A fresh baseline for each case keeps earlier changes from leaking into later ones.
    DerivativesTick d = tick();
    d.*c.field = c.value;
    EXPECT_EQ(verdict(d), c.shown) << c.value;
  }
  // Negative funding with open interest -0.0 and everything else positive passes.
  DerivativesTick d = tick();
  d.funding_rate = -0.001;
  d.open_interest = -0.0;
  EXPECT_EQ(verdict(d), "ok");
  // The funding rate is checked first, prices before sizes.
  d.funding_rate = NaN;
  // This breaks three rules at once: funding NaN, mark price 0 and open interest -1.
  d.mark_price = 0;
  d.open_interest = -1;
  EXPECT_EQ(verdict(d), "invalid derivatives tick: funding_rate must be finite");
  // Once the funding rate is repaired, the price rule reports ahead of the size rule.
  d.funding_rate = 0;
  EXPECT_EQ(verdict(d), prices);
  // The timestamp is never checked.
  d = tick();
  // A negative timestamp still yields "ok".
  d.timestamp = -1;
  EXPECT_EQ(verdict(d), "ok");
}

// A cross-section needs at least one member. Members are checked in order; within a member the
// change must be finite and is checked before the volume, which must be finite and non-negative.
// {INF, -1} reports the change.
TEST(ValidateCrossSection, RulesInOrder) {
  struct Case {
    std::vector<CrossSectionMember> members;
    const char* shown;
  };
  const Case cases[] = {
      {{{0, 0}}, "ok"},
      {{{-3.5, -0.0, true, true, true, true}, {2, 1}}, "ok"},
      {{}, "invalid cross-section: cross-section must contain at least one member"},
      {{{NaN, 1}}, "invalid cross-section: member change must be finite"},
      {{{INF, -1}}, "invalid cross-section: member change must be finite"},
      {{{0, -1}}, "invalid cross-section: member volume must be finite and non-negative"},
      {{{0, INF}}, "invalid cross-section: member volume must be finite and non-negative"},
      // Members in order: the first member's volume fault precedes the second's change fault.
      {{{0, -1}, {NaN, 1}}, "invalid cross-section: member volume must be finite and non-negative"},
      {{{0, 1}, {NaN, 1}}, "invalid cross-section: member change must be finite"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each member list is wrapped with a second field of 0 before validation.
    EXPECT_EQ(verdict(CrossSection{cases[i].members, 0}), cases[i].shown) << "case " << i;
  }
}

}  // namespace
}  // namespace velmor::core
