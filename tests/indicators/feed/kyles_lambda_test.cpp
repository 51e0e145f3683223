#include "indicators/feed/kyles_lambda.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "indicators/feed/book_fixture.hpp"
#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/trades_fixture.hpp"

namespace velmor::indicators {
namespace kyles_lambda_test {

using namespace testing;

Built kyle(std::uint64_t n) { return {"KylesLambda", {U(n)}}; }
Built realized(std::uint64_t n) { return {"RealizedSpread", {U(n)}}; }
const Built kEffective{"EffectiveSpread", {}};

// A bar's prints with its book (if any) and its candle, whose close is the
// mid without a book; the other candle fields are nonsense.
struct Quoted {
  Prints prints;
  BookOpt book;
  core::Candle candle;
};

// Prints against a book whose best quotes are mid -+ 0.5.
Quoted at_book(Prints ps, double mid) {
  return {std::move(ps), book({{mid - 0.5, 1.0}}, {{mid + 0.5, 1.0}}), core::Candle{0, kNan, -1.0, 1e300, kNan, -5.0}};
}
// Prints against the close.
Quoted at_close(Prints ps, double close) {
  return {std::move(ps), std::nullopt, core::Candle{0, kNan, -1.0, 1e300, close, -5.0}};
}

void expect_quoted(const Built& b, const std::vector<Quoted>& bars, const Values& want) {
  expect_same_values(b, run_feed(b, bars, [](const Quoted& q) {
                       return core::BarContext{std::nullopt, std::nullopt, q.candle, q.prints,
                                               q.book ? &*q.book : nullptr, nullptr};
                     }),
                     want);
}

TEST(PriceImpact, ConstructorChecks) {
  const auto short_window = core::IndicatorError::invalid_period("kyle's lambda needs window >= 2");
  expect_refused({kyle(0), short_window});
  expect_refused({kyle(1), short_window});
  expect_refused({kyle(kMax + 1), core::IndicatorError::max_period()});
  expect_refused({realized(0), core::IndicatorError::period_zero()});
  expect_refused({realized(kMax + 1), core::IndicatorError::max_period()});
  for (const auto& b : {kyle(2), kyle(kMax), realized(1), realized(kMax)}) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.name;
    EXPECT_EQ((*a)->warm_up(), b.params[0].count + 1) << b.name;
  }
  auto e = make(kEffective);
  ASSERT_TRUE(e);
  EXPECT_EQ((*e)->warm_up(), 1u);
}

TEST(PriceImpact, EffectiveSpreadOfTheLastPrint) {
  const double up = (((100.5 - 100.0) * (2.0 * 1.0)) / 100.0) * 10000.0;
  const double down = (((100.5 - 100.0) * (2.0 * -1.0)) / 100.0) * 10000.0;
  EXPECT_EQ(up, 100.0);
  expect_quoted(kEffective,
                {at_book({sell(1.0, 99.0), buy(2.0, 100.5)}, 100.0), at_book({sell(1.0, 100.5)}, 100.0),
                 at_close({buy(1.0, 100.5)}, 100.0), at_close({}, 100.0), at_close({buy(1.0, 100.5)}, kNan),
                 at_close({buy(1.0, 100.5)}, 0.0), at_close({buy(1.0, 100.5)}, -100.0)},
                {up, down, up, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  // With a book the close is not read.
  Quoted q = at_book({buy(1.0, 100.5)}, 100.0);
  q.candle.close = 1.0;
  expect_quoted(kEffective, {q}, {up});
}

TEST(PriceImpact, RealizedSpreadAgainstTheLaterMid) {
  // Window 1: a buy at 101 when the mid was 100, measured at the next
  // print's mid 100.5.
  const double want = (((101.0 - 100.5) * (1.0 + 1.0)) / 100.0) * 10000.0;
  EXPECT_EQ(want, 100.0);
  expect_quoted(realized(1), {at_close({buy(1.0, 101.0)}, 100.0), at_book({sell(3.0, 90.0)}, 100.5)},
                {std::nullopt, want});
  // Window 2 over a bar of three prints: the third print measures the first
  // against the bar's own mid; bars without prints or without a usable mid
  // change nothing.
  const std::vector<Quoted> bars{
      at_close({sell(1.0, 99.0), buy(1.0, 100.25)}, 99.5), at_close({}, 80.0), at_close({buy(1.0, 1.0)}, kNan),
      at_book({buy(1.0, 100.0), sell(1.0, 100.75)}, 100.5), at_close({buy(1.0, 99.0)}, 99.0)};
  expect_quoted(realized(2), bars,
                {std::nullopt, std::nullopt, std::nullopt,
                 (((100.25 - 100.5) * (1.0 + 1.0)) / 99.5) * 10000.0,
                 (((100.0 - 99.0) * (1.0 + 1.0)) / 100.5) * 10000.0});
}

TEST(PriceImpact, KylesLambdaRegression) {
  // The first print only primes the mid; later prints of a bar share its
  // mid, so they enter with a mid change of 0. Pairs (signed size, mid
  // change): (2, 1) (-1, 0), then (-2, -1) replaces (2, 1).
  const std::vector<Quoted> bars{at_close({buy(1.0)}, 100.0), at_close({}, 500.0),
                                 at_book({buy(2.0), sell(1.0)}, 101.0), at_close({sell(2.0)}, kNan),
                                 at_close({sell(2.0)}, 100.0)};
  // Re-centred on (0.5, 0.5) after two pairs: Sx 0, Sxx 4.5, Sxy 1.5.
  const double first = (1.5 / 2.0 - (0.0 / 2.0) * (0.0 / 2.0)) / (4.5 / 2.0 - (0.0 / 2.0) * (0.0 / 2.0));
  // Then (2, 1) leaves and (-2, -1) joins about the same anchor.
  const double sx = (0.0 - 1.5) + -2.5;
  const double sy = (0.0 - 0.5) + -1.5;
  const double sxx = (4.5 - 1.5 * 1.5) + -2.5 * -2.5;
  const double sxy = (1.5 - 1.5 * 0.5) + -2.5 * -1.5;
  const double second = (sxy / 2.0 - (sx / 2.0) * (sy / 2.0)) / (sxx / 2.0 - (sx / 2.0) * (sx / 2.0));
  EXPECT_EQ(second, 1.0);
  expect_quoted(kyle(2), bars, {std::nullopt, std::nullopt, first, std::nullopt, second});
  // Equal signed sizes: no variance in x, 0.
  expect_quoted(kyle(3), {at_close({buy(1.0), buy(1.0)}, 100.0), at_close({buy(1.0)}, 101.0), at_close({buy(1.0)}, 99.0)},
                {std::nullopt, std::nullopt, 0.0});
}

}  // namespace
}  // namespace velmor::indicators
