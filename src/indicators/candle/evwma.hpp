#pragma once
// "Evwma": the elastic volume-weighted average. Each bar's close weighs in
// by its share of the volume of the last n bars; the previous value keeps
// the rest.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class Evwma {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<Evwma, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Evwma(n);
  }

  std::optional<double> update(const core::Candle& c) {
    // The volume sum is only added to and subtracted from; after an
    // overflowing volume it is counted again until finite.
    volumes_.push_recovering(c.volume);
    if (!volumes_.full()) return std::nullopt;
    const double s = volumes_.sum();
    if (!(s > 0.0)) {
      // No volume to weigh by: hold the last value, or start at the close.
      if (!last_) last_ = c.close;
      return *last_;
    }
    const double prev = last_ ? *last_ : c.close;
    const double v = (c.close * c.volume + (s - c.volume) * prev) / s;
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept { return volumes_.capacity(); }

 private:
  explicit Evwma(std::uint64_t n) : volumes_(n) {}

  ValueSumWindow<> volumes_;  // never re-summed on a schedule
  std::optional<double> last_;
};

}  // namespace velmor::indicators
