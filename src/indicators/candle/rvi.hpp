#pragma once
// "Rvi", the relative vigor index: the close - open and high - low of the
// last four candles, each weighted 1, 2, 2, 1, summed over n bars and
// divided.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class Rvi {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<Rvi, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Rvi(n);
  }

  std::optional<double> update(const core::Candle& c) {
    raw_.push({c.close - c.open, c.high - c.low});
    if (!raw_.full()) return std::nullopt;
    const SumPair s{weighted(First{}), weighted(Second{})};
    // Only added to and subtracted from: taken again from the window while
    // not finite, so one overflowing candle does not poison the run.
    smooth_.push_recovering(s);
    if (!smooth_.full()) return std::nullopt;
    const double den = smooth_.sum(1);
    if (!(den > 0.0)) return last_;
    const double v = smooth_.sum(0) / den;
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept { return core::sat_add(smooth_.capacity(), 3); }

 private:
  explicit Rvi(std::uint64_t n) : raw_(4), smooth_(n) {}

  // (x0 + 2 x1 + 2 x2 + x3) / 6 over the four raw pairs, oldest x0.
  template <class Proj>
  double weighted(Proj p) const {
    const double x0 = p(raw_.at(0));
    const double x1 = p(raw_.at(1));
    const double x2 = p(raw_.at(2));
    const double x3 = p(raw_.at(3));
    return (x0 + ((x1 + x1) + ((x2 + x2) + x3))) / 6.0;
  }

  std::optional<double> last_;
  BasicRing<SumPair> raw_;     // (close - open, high - low)
  PairSumWindow smooth_;       // the weighted pairs
};

}  // namespace velmor::indicators
