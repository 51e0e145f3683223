/*
 * Tests the order-book features: imbalance over the top level, the top N levels or the whole book,
 * the quoted spread, the microprice and the depth slope. expect_books feeds one book or none per
 * bar and compares each bar's output.
 */
#include "indicators/feed/order_book_features.hpp"

#include <gtest/gtest.h>

#include "indicators/feed/book_fixture.hpp"
#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace order_book_features_test {

using namespace testing;

// kTop1 and kFull take no parameters; top_n passes its depth as the one parameter.
const Built kTop1{"OrderBookImbalanceTop1", {}};
const Built kFull{"OrderBookImbalanceFull", {}};
Built top_n(std::uint64_t d) { return {"OrderBookImbalanceTopN", {U(d)}}; }

TEST(OrderBookFeatures, Imbalances) {
  const auto one = book({{100.0, 3.0}}, {{101.0, 1.0}});
  const auto deep = book({{100.0, 3.0}, {99.0, 2.0}, {98.0, 4.0}}, {{101.0, 1.0}, {102.0, 6.0}});
  const auto empty = book({{100.0, 0.0}, {99.0, 0.0}}, {{101.0, 0.0}});
  struct Case {
    Built built;
    core::OrderBook b;
    double want;
  };
  const Case cases[] = {
      {kTop1, one, 0.5},
      {top_n(1), one, 0.5},
      {kFull, one, 0.5},
      {kTop1, deep, (3.0 - 1.0) / (3.0 + 1.0)},
      {top_n(2), deep, (((-0.0 + 3.0) + 2.0) - ((-0.0 + 1.0) + 6.0)) / (5.0 + 7.0)},
      // A depth beyond the book uses every level, counted per side.
      {top_n(50), deep, (9.0 - 7.0) / (9.0 + 7.0)},
      {kFull, deep, (9.0 - 7.0) / (9.0 + 7.0)},
      {kTop1, empty, 0.0},
      {top_n(3), empty, 0.0},
      {kFull, empty, 0.0},
  };
  // Each case starts with a bar without a book, which must report nothing before the book bar
  // gives its value.
  for (const auto& c : cases) expect_books(c.built, {std::nullopt, c.b}, {std::nullopt, c.want});
  expect_refused({top_n(0), core::IndicatorError::period_zero()});
  expect_refused({top_n(kMax + 1), core::IndicatorError::max_period()});
  // kMax itself is still accepted as a depth.
  EXPECT_TRUE(make(top_n(kMax)));
}

TEST(OrderBookFeatures, SpreadAndMicroprice) {
  const Built spread{"QuotedSpread", {}};
  const Built micro{"Microprice", {}};
  // The spread is (ask - bid) over the mid, in basis points: 1 / 100 * 10000 = 100, as the next
  // line checks directly.
  expect_books(spread, {book({{99.5, 1.0}}, {{100.5, 1.0}})}, {((100.5 - 99.5) / ((99.5 + 100.5) * 0.5)) * 10000.0});
  expect_books(spread, {book({{99.5, 1.0}}, {{100.5, 1.0}})}, {100.0});
  // Prices near the top of the range take the overflow-safe mid.
  expect_books(spread, {book({{1e308, 1.0}}, {{1.5e308, 1.0}})},
               {((1.5e308 - 1e308) / (1e308 * 0.5 + 1.5e308 * 0.5)) * 10000.0});
  // Each price is weighted by the size on the opposite side: (3*102 + 1*100) / 4 = 101.5.
  expect_books(micro, {book({{100.0, 3.0}}, {{102.0, 1.0}})}, {(3.0 * 102.0 + 100.0 * 1.0) / 4.0});
  // With no size on either side the weights vanish, and the result is the plain mid.
  expect_books(micro, {book({{100.0, 0.0}}, {{102.0, 0.0}})}, {101.0});
}

TEST(OrderBookFeatures, DepthSlope) {
  const Built slope{"DepthSlope", {}};
  // A single level on either side gives 0 whatever the other holds.
  expect_books(slope, {book({{100.0, 3.0}, {99.0, 5.0}}, {{101.0, 1.0}})}, {0.0});
  // Bids at distance 0.5, 1.5 (cumulative 2, 6); asks at 0.5, 1.5, 2.5
  // (cumulative 1, 2, 5).
  const auto b = book({{100.0, 2.0}, {99.0, 4.0}}, {{101.0, 1.0}, {102.0, 1.0}, {103.0, 3.0}});
  // Least-squares slope of cumulative size against distance: (2*10 - 2*8) / (2*2.5 - 4) = 4.
  const double bid = (2.0 * ((0.0 + 0.5 * 2.0) + 1.5 * 6.0) - ((0.0 + 0.5) + 1.5) * ((0.0 + 2.0) + 6.0)) /
                     (2.0 * ((0.0 + 0.25) + 2.25) - 2.0 * 2.0);
  // The same formula over three ask levels gives 12 / 6 = 2.
  const double ask = (3.0 * (((0.0 + 0.5 * 1.0) + 1.5 * 2.0) + 2.5 * 5.0) - 4.5 * ((1.0 + 2.0) + 5.0)) /
                     (3.0 * (((0.0 + 0.25) + 2.25) + 6.25) - 4.5 * 4.5);
  // The feature is the mean of the two side slopes: (4 + 2) / 2 = 3.
  expect_books(slope, {b}, {(bid + ask) * 0.5});
}

}  // namespace
}  // namespace velmor::indicators
