#pragma once
// "HiLoActivator": the previous bar's n-bar average of lows while long and
// of highs while short; the side turns when the close crosses the other
// average.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

// A candle's high and low, summed side by side.
inline constexpr auto kHighLowTerms = [](const SumPair& p) { return std::array<double, 2>{p.first, p.second}; };

class HiLoActivator {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<HiLoActivator, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return HiLoActivator(n);
  }

  std::optional<double> update(const core::Candle& c) {
    window_.push_recovering({c.high, c.low});
    if (!window_.full()) return std::nullopt;
    const double avg_high = window_.sum(0) / nf_;
    const double avg_low = window_.sum(1) / nf_;
    // The first full window only records its averages.
    const std::optional<SumPair> prev = prev_;
    prev_ = SumPair{avg_high, avg_low};
    if (!prev) return std::nullopt;
    const double close = c.close;
    if (close > prev->first) long_ = true;
    else if (prev->second > close) long_ = false;
    return long_ ? prev->second : prev->first;
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity() + 1; }

 private:
  // Both sums re-taken from the window every n pushes, to bound drift.
  explicit HiLoActivator(std::uint64_t n) : window_(n, n), nf_(static_cast<double>(n)) {}

  SumWindow<SumPair, 2, kHighLowTerms> window_;
  double nf_;
  std::optional<SumPair> prev_;  // average high, average low
  bool long_ = true;
};

}  // namespace velmor::indicators
