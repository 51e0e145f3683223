#include "indicators/vwma.hpp"

namespace velmor::indicators {

std::expected<Vwma, core::IndicatorError> Vwma::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return Vwma(period);
}

std::optional<double> Vwma::update(double close, double volume) {
  if (window_.size() == period_) {
    const Pair old = window_[head_];
    const double pv = old.close * old.volume;
    sum_price_volume_ -= pv;
    sum_volume_ -= old.volume;
    sum_close_ -= old.close;
    if (old.volume > 0.0) --volumes_held_;
    window_[head_] = Pair{close, volume};
    if (++head_ == window_.size()) head_ = 0;
  } else {
    window_.push_back(Pair{close, volume});
  }
  ++updates_since_resum_;
  if (volume > 0.0) ++volumes_held_;
  sum_volume_ += volume;
  sum_close_ += close;
  const double pv = close * volume;
  sum_price_volume_ += pv;
  if (updates_since_resum_ >= period_) resum();
  if (window_.size() < period_) return std::nullopt;
  // A window without volume takes the mean close even when the running
  // volume sum still holds a rounding residue of pairs that have left.
  if (volumes_held_ > 0 && sum_volume_ > 0.0) return sum_price_volume_ / sum_volume_;
  return sum_close_ / divisor_;
}

// Fresh left-to-right sums, oldest pair first, so the running ones cannot
// drift.
void Vwma::resum() {
  double pv = -0.0;
  double v = -0.0;
  double c = -0.0;
  const std::size_t len = window_.size();
  for (std::size_t k = 0; k < len; ++k) {
    std::size_t i = head_ + k;
    if (i >= len) i -= len;
    const double p = window_[i].close * window_[i].volume;
    pv += p;
  }
  for (std::size_t k = 0; k < len; ++k) {
    std::size_t i = head_ + k;
    if (i >= len) i -= len;
    v += window_[i].volume;
  }
  for (std::size_t k = 0; k < len; ++k) {
    std::size_t i = head_ + k;
    if (i >= len) i -= len;
    c += window_[i].close;
  }
  sum_price_volume_ = pv;
  sum_volume_ = v;
  sum_close_ = c;
  updates_since_resum_ = 0;
}

}  // namespace velmor::indicators
