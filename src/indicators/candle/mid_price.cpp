/*
 * MidPrice and WilliamsR each own a MidPriceWindow built with the same period check. Once n
 * candles are in, each reads that window's highest high and lowest low: MidPrice takes their
 * midpoint, and WilliamsR places the close between them.
 */
#include "indicators/candle/mid_price.hpp"

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<MidPriceWindow, core::IndicatorError> MidPriceWindow::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return MidPriceWindow(n);
}

std::expected<MidPrice, core::IndicatorError> MidPrice::create(std::uint64_t n) {
  auto w = MidPriceWindow::create(n);
  if (!w) return std::unexpected(w.error());
  return MidPrice(*w);
}

std::optional<double> MidPrice::update(const core::Candle& c) {
  const auto v = window_.update(c);
  if (!v) return std::nullopt;
  return core::overflow_safe_midpoint(v->highest, v->lowest);
}

std::expected<WilliamsR, core::IndicatorError> WilliamsR::create(std::uint64_t n) {
  auto w = MidPriceWindow::create(n);
  if (!w) return std::unexpected(w.error());
  return WilliamsR(*w);
}

std::optional<double> WilliamsR::update(const core::Candle& c) {
  const auto v = window_.update(c);
  if (!v) return std::nullopt;
  const double range = v->highest - v->lowest;
  // A flat window has no range to divide by, so it gives the middle of the scale.
  if (range == 0.0) return -50.0;
  // Example: highest 110, lowest 100, close 104 give (6 * -100) / 10 = -60.
  return ((v->highest - c.close) * -100.0) / range;
}

}  // namespace velmor::indicators
