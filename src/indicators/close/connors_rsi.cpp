/*
 * Computes Connors RSI on every finite close from three parts. These are a price RSI, an RSI of
 * the signed run length of rising or falling closes, and the percent rank of the newest one-bar
 * return within the last p2 returns. A value comes out only when all three parts are ready.
 */
#include "indicators/close/connors_rsi.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<ConnorsRsi, core::IndicatorError> ConnorsRsi::create(std::uint64_t p0, std::uint64_t p1,
                                                                   std::uint64_t p2) {
  // Zero is refused for all three periods before either RSI is built; the RSI factories then apply
  // their own bounds to p0 and p1.
  if (auto ok = check_nonzero({p0, p1, p2}); !ok) return std::unexpected(ok.error());
  auto price = Rsi::create(p0);
  if (!price) return std::unexpected(price.error());
  auto streak = Rsi::create(p1);
  if (!streak) return std::unexpected(streak.error());
  return ConnorsRsi(*price, *streak, p0, p1, p2);
}

std::uint64_t ConnorsRsi::warm_up() const noexcept {
  // sat_add keeps the +1 and +2 from wrapping near the uint64 maximum. Example: p0 = 3, p1 = 2, p2
  // = 100 gives max(4, 4, 101) = 101.
  return std::max({core::sat_add(p0_, 1), core::sat_add(p1_, 2), core::sat_add(p2_, 1)});
}

std::optional<double> ConnorsRsi::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // The price RSI is fed before the prev_ check, so it also sees the first close.
  const auto a = price_rsi_.update(x);
  if (!prev_) {
    prev_ = x;
    return std::nullopt;
  }
  const double p = *prev_;
  // A rise after a fall restarts the streak at +1, and a rise after a rise adds 1. Example: closes
  // 10, 11, 12, 11 give 1, 2, -1.
  if (x > p) {
    streak_ = std::max(streak_, 0.0) + 1.0;
  } else if (x < p) {
    streak_ = std::min(streak_, 0.0) + (-1.0);
  } else {
    streak_ = 0.0;
  }
  const auto b = streak_rsi_.update(streak_);
  // A zero previous close has no return; the window stays as it was.
  if (p != 0.0) returns_.push((x - p) / p);
  prev_ = x;
  if (!returns_.full() || !a || !b) return std::nullopt;

  // Only returns strictly below the newest are counted, so ties and the newest itself add nothing.
  // Example: p2 = 4, returns {0.01, -0.02, 0.03, 0.00} with 0.00 newest gives k = 1 and a rank of
  // 25.
  const double h = returns_.newest();
  std::uint64_t k = 0;
  returns_.for_each([&](double r) {
    if (r < h) ++k;
  });
  const double rank = (static_cast<double>(k) * 100.0) / static_cast<double>(p2_);
  const double v = ((*a + *b) + rank) / 3.0;
  last_ = v;
  return v;
}

}  // namespace velmor::indicators
