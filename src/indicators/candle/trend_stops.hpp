/*
 * Both classes write value and direction into out and return value. Across calls they keep a
 * direction, which is 0 until the first output, plus a ratcheting level: an extreme close or a
 * stop. On each bar the level either seeds, ratchets toward the trade, or flips. A flip resets the
 * level from the current close or average on that same bar.
 */
#pragma once
// Close-driven stop-and-reverse systems that ratchet in the trade's favour:
// "Nrtr" (a fixed percentage from the side's extreme close) and
// "ModifiedMaStop" (a modified moving average of the close).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

class Nrtr {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"value", "direction"};

  static std::expected<Nrtr, core::IndicatorError> create(double pct) {
    // The negated test also refuses NaN.
    if (!(pct > 0.0) || pct >= 100.0)
      return std::unexpected(core::IndicatorError::invalid_parameter("NRTR percentage must be in (0, 100)"));
    return Nrtr(pct);
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    // pct 5 gives k = 0.05.
    const double k = pct_ / 100.0;
    const double close = c.close;
    double value;
    // One branch a bar: a flip is not tested again on the bar it happened.
    if (direction_ == 0.0) {
      // The first candle starts long, with the value 5% (for pct 5) below its close.
      direction_ = 1.0;
      extreme_ = close;
      value = (1.0 - k) * close;
    } else if (direction_ > 0.0) {
      // While long, the extreme only rises, so the value never falls. Example: extreme 100 and k
      // 0.05 give 95. A close of 94 flips the system short with value 98.7.
      extreme_ = core::nan_max(extreme_, close);
      value = (1.0 - k) * extreme_;
      if (value > close) {
        direction_ = -1.0;
        extreme_ = close;
        value = (1.0 + k) * close;
      }
    } else {
      // The short side mirrors this: the extreme only falls, and a close above the value flips to
      // long.
      extreme_ = core::nan_min(extreme_, close);
      value = (1.0 + k) * extreme_;
      if (close > value) {
        direction_ = 1.0;
        extreme_ = close;
        value = (1.0 - k) * close;
      }
    }
    out[0] = value;
    out[1] = direction_;
    return value;
  }

  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit Nrtr(double pct) : pct_(pct) {}

  double pct_;
  double direction_ = 0.0;
  double extreme_ = 0.0;
};

class ModifiedMaStop {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"value", "direction"};

  // Period 0, then above MAX_PERIOD.
  static std::expected<ModifiedMaStop, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return ModifiedMaStop(n);
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    const double close = c.close;
    if (seeded_) {
      // Example: n = 10, average 100 and close 110 give (9 * 100 + 110) / 10 = 101.
      average_ = ((nf_ - 1.0) * average_ + close) / nf_;
    } else {
      // Only the sum and the count of the first n closes are ever read.
      seed_sum_ = seed_sum_ + close;
      // The first n - 1 closes return nothing. The n-th seeds the average as sum / n and falls
      // through, so that bar already yields the first output.
      if (++seed_count_ < n_) return std::nullopt;
      average_ = seed_sum_ / nf_;
      seeded_ = true;
    }
    if (direction_ == 0.0) {
      // A close equal to the average starts long.
      direction_ = close < average_ ? -1.0 : 1.0;
      stop_ = average_;
    } else if (direction_ > 0.0) {
      // While long, the stop only rises. A close below it flips to short and resets the stop to
      // the current average.
      stop_ = core::nan_max(stop_, average_);
      if (stop_ > close) {
        direction_ = -1.0;
        stop_ = average_;
      }
    } else {
      // The short side mirrors this: the stop only falls, and a close above it flips to long.
      stop_ = core::nan_min(stop_, average_);
      if (close > stop_) {
        direction_ = 1.0;
        stop_ = average_;
      }
    }
    out[0] = stop_;
    out[1] = direction_;
    return stop_;
  }

  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  explicit ModifiedMaStop(std::uint64_t n) : n_(n), nf_(static_cast<double>(n)) {}

  std::uint64_t n_;
  double nf_;
  std::uint64_t seed_count_ = 0;
  double seed_sum_ = 0.0;
  bool seeded_ = false;
  double average_ = 0.0;
  double direction_ = 0.0;
  double stop_ = 0.0;
};

}  // namespace velmor::indicators
