/*
 * Turns each pair of consecutive books into one signed flow at the best quotes and keeps a running
 * sum of the last n flows, rebuilt from the window every n pushes or when it stops being finite.
 */
#include "indicators/feed/order_flow_imbalance.hpp"

#include <cmath>

namespace velmor::indicators {

namespace {
double indicator(bool c) { return c ? 1.0 : 0.0; }
}  // namespace

void OrderFlowImbalance::resum() {
  double s = -0.0;
  flows_.for_each([&s](double v) { s = s + v; });
  sum_ = s;
}

std::optional<double> OrderFlowImbalance::update(const BookBar& bar) {
  const Quotes q{bar.book.bids.front().price, bar.book.bids.front().size, bar.book.asks.front().price,
                 bar.book.asks.front().size};
  // The first book only primes the comparison, so a value needs n + 1 books.
  if (!previous_) {
    previous_ = q;
    return std::nullopt;
  }
  const Quotes p = *previous_;
  previous_ = q;
  // A bid unchanged at 100 with size 5 then 7 gives 7 - 5 = 2, and a higher bid counts only the
  // new size.
  const double e_bid = q.bid_sz * indicator(q.bid_px >= p.bid_px) - indicator(q.bid_px <= p.bid_px) * p.bid_sz;
  const double e_ask = q.ask_sz * indicator(q.ask_px <= p.ask_px) - indicator(q.ask_px >= p.ask_px) * p.ask_sz;
  const double e = e_bid - e_ask;
  if (const auto old = flows_.push(e)) sum_ = sum_ - *old;
  sum_ = sum_ + e;
  if (++since_resum_ == flows_.capacity()) {
    resum();
    since_resum_ = 0;
  } else if (!std::isfinite(sum_)) {
    // One overflowing flow must not poison the sum once it has left.
    resum();
  }
  if (!flows_.full()) return std::nullopt;
  return sum_;
}

}  // namespace velmor::indicators
