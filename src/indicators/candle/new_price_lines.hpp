#pragma once
// "NewPriceLines": a run of at least n successive higher closes gives -1, of
// n successive lower closes +1, anything else 0; an equal close ends both
// runs.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators {

class NewPriceLines {
 public:
  // A count below 2, then above MAX_PERIOD, is refused.
  static std::expected<NewPriceLines, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c) {
    const double close = c.close;
    if (!prev_close_) {
      prev_close_ = close;
      return std::nullopt;
    }
    const double prev = *prev_close_;
    up_run_ = close > prev ? up_run_ + 1 : 0;
    down_run_ = close < prev ? down_run_ + 1 : 0;
    prev_close_ = close;
    if (down_run_ >= n_) return 1.0;
    if (up_run_ >= n_) return -1.0;
    return 0.0;
  }
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit NewPriceLines(std::uint64_t n) : n_(n) {}
  std::optional<double> prev_close_;
  std::uint64_t n_;
  std::uint64_t up_run_ = 0;
  std::uint64_t down_run_ = 0;
};

}  // namespace velmor::indicators
