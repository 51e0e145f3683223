#include "indicators/vwma.hpp"

namespace velmor::indicators {

std::expected<Vwma, core::IndicatorError> Vwma::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return Vwma(period);
}

std::optional<double> Vwma::update(double close, double volume) {
  if (window_.full() && window_.ring().oldest().volume > 0.0) --volumes_held_;
  if (volume > 0.0) ++volumes_held_;
  window_.push(Pair{close, volume});
  if (!window_.full()) return std::nullopt;
  // A window without volume takes the mean close even when the running
  // volume sum still holds a rounding residue of pairs that have left.
  if (volumes_held_ > 0 && window_.sum(1) > 0.0) return window_.sum(0) / window_.sum(1);
  return window_.sum(2) / divisor_;
}

}  // namespace velmor::indicators
