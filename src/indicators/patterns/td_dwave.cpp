#include "indicators/patterns/td_dwave.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<TdDWave, core::IndicatorError> TdDWave::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return TdDWave(period);
}

std::optional<double> TdDWave::update(const core::Candle& c) {
  window_.push({c.high, c.low});
  if (!window_.full()) return last_value_;
  // Outward from the centre: the nearest candles are the likeliest to match
  // or pass it, so both tests usually fail within a step or two.
  const std::size_t centre = static_cast<std::size_t>(period_);
  const Range mid = window_.at(centre);
  bool high = true;
  bool low = true;
  for (std::size_t k = 1; k <= centre && (high || low); ++k) {
    const Range& before = window_.at(centre - k);
    const Range& after = window_.at(centre + k);
    high = high && before.high < mid.high && after.high < mid.high;
    low = low && before.low > mid.low && after.low > mid.low;
  }
  if (high == low) return last_value_;
  const Pivot kind = high ? Pivot::High : Pivot::Low;
  if (last_pivot_ != kind) {
    wave_ = wave_ % 8 + 1;
    last_pivot_ = kind;
    last_value_ = static_cast<double>(wave_);
  }
  return last_value_;
}

}  // namespace velmor::indicators
