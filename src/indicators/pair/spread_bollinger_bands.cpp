#include "indicators/pair/spread_bollinger_bands.hpp"

#include <cmath>
#include <utility>

namespace velmor::indicators {

std::expected<RelativeStrengthAB, core::IndicatorError> RelativeStrengthAB::create(std::uint64_t ma_period,
                                                                                   std::uint64_t rsi_period) {
  auto sma = Sma::create(ma_period);
  if (!sma) return std::unexpected(sma.error());
  auto rsi = Rsi::create(rsi_period);
  if (!rsi) return std::unexpected(rsi.error());
  return RelativeStrengthAB(std::move(*sma), std::move(*rsi));
}

std::optional<double> RelativeStrengthAB::update(const PairBar& b, std::span<double, 3> out) {
  // A zero reference (either sign) has no ratio.
  if (b.reference == 0.0) return std::nullopt;
  const double ratio = b.candle.close / b.reference;
  // Both cores step on every ratio; each ignores one that overflowed.
  const auto ma = sma_.update(ratio);
  const auto rsi = rsi_.update(ratio);
  if (!ma || !rsi) return std::nullopt;
  out[0] = ratio;
  out[1] = *ma;
  out[2] = *rsi;
  return ratio;
}

std::expected<SpreadBollingerBands, core::IndicatorError> SpreadBollingerBands::create(std::uint64_t n,
                                                                                       double num_std) {
  if (auto ok = check_min_period(n, 2, "spread bollinger bands needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  if (!(num_std > 0.0))
    return std::unexpected(core::IndicatorError::invalid_parameter("spread bollinger bands needs num_std > 0"));
  return SpreadBollingerBands(n, num_std);
}

std::optional<double> SpreadBollingerBands::update(const PairBar& b, std::span<double, 4> out) {
  const double s = b.candle.close - b.reference;
  if (!moments_.push(s)) return std::nullopt;
  const double middle = moments_.mean();
  const double width = std::sqrt(moments_.variance()) * num_std_;
  const double upper = width + middle;
  const double lower = middle - width;
  // No width gives the neutral 0.5 rather than a division by zero, even
  // about a middle that overflowed (whose bands are then NaN apart); so do
  // bands that a width too small to move the middle collapses on it.
  const double span = upper - lower;
  out[0] = middle;
  out[1] = upper;
  out[2] = lower;
  out[3] = width == 0.0 || span == 0.0 ? 0.5 : (s - lower) / span;
  return middle;
}

}  // namespace velmor::indicators
