#include "indicators/feed/order_flow_imbalance.hpp"

#include <gtest/gtest.h>

#include "indicators/feed/book_fixture.hpp"
#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace order_flow_imbalance_test {

using namespace testing;

Built ofi(std::uint64_t n) { return {"OrderFlowImbalance", {U(n)}}; }
BookOpt quotes(double bid_px, double bid_sz, double ask_px, double ask_sz) {
  return book({{bid_px, bid_sz}}, {{ask_px, ask_sz}});
}

TEST(OrderFlowImbalance, ChecksAndWarmUp) {
  expect_refused({ofi(0), core::IndicatorError::period_zero()});
  expect_refused({ofi(kMax + 1), core::IndicatorError::max_period()});
  auto a = make(ofi(3));
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), 4u);
}

TEST(OrderFlowImbalance, FlowOfTheBestQuotes) {
  // Unchanged quotes cancel; a raised bid brings its whole new size; a
  // lowered ask counts against; a bar without a book keeps the previous
  // quotes.
  const double e2 = 0.0;                                // unchanged
  const double e3 = (7.0 * 1.0 - 0.0 * 5.0) - (2.0 * 1.0 - 1.0 * 2.0);  // bid raised to 100.5
  const double e4 = (7.0 * 1.0 - 1.0 * 7.0) - (4.0 * 1.0 - 0.0 * 2.0);  // ask lowered to 100.8
  expect_books(ofi(2),
               {quotes(100.0, 5.0, 101.0, 2.0), quotes(100.0, 5.0, 101.0, 2.0), std::nullopt,
                quotes(100.5, 7.0, 101.0, 2.0), quotes(100.5, 7.0, 100.8, 4.0)},
               {std::nullopt, std::nullopt, std::nullopt, (-0.0 + e2) + e3, ((-0.0 + e2) + e3 - e2) + e4});
  EXPECT_EQ(e3, 7.0);
  expect_books(ofi(1), {quotes(100.0, 5.0, 101.0, 2.0), quotes(99.0, 5.0, 101.0, 2.0)}, {std::nullopt, -5.0});
}

}  // namespace
}  // namespace velmor::indicators
