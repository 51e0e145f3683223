#include "indicators/candle/volume_weighted_sr.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<VolumeWeightedSr, core::IndicatorError> VolumeWeightedSr::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return VolumeWeightedSr(n);
}

void VolumeWeightedSr::resum() {
  Sums s{-0.0, -0.0, -0.0, -0.0, -0.0};
  window_.for_each([&s](const Bar& b) {
    s.high_volume += b.high * b.volume;
    s.low_volume += b.low * b.volume;
    s.volume += b.volume;
    s.high += b.high;
    s.low += b.low;
  });
  sums_ = s;
}

std::optional<double> VolumeWeightedSr::update(const core::Candle& c, std::span<double, 2> out) {
  if (const auto old = window_.push(Bar{c.high, c.low, c.volume})) {
    sums_.high_volume -= old->high * old->volume;
    sums_.low_volume -= old->low * old->volume;
    sums_.volume -= old->volume;
    sums_.high -= old->high;
    sums_.low -= old->low;
  }
  sums_.high_volume += c.volume * c.high;
  sums_.low_volume += c.volume * c.low;
  sums_.volume += c.volume;
  sums_.high += c.high;
  sums_.low += c.low;
  // The scheduled recount also rebuilds a sum that an overflowing term left
  // infinite or NaN, at most n bars after it has left; the other sums keep
  // their running bits until then.
  if (++since_resum_ == window_.capacity()) {
    resum();
    since_resum_ = 0;
  }
  if (!window_.full()) return std::nullopt;
  if (sums_.volume > 0.0) {
    out[0] = sums_.low_volume / sums_.volume;
    out[1] = sums_.high_volume / sums_.volume;
  } else {
    const double n = static_cast<double>(window_.capacity());
    out[0] = sums_.low / n;
    out[1] = sums_.high / n;
  }
  return out[0];
}

}  // namespace velmor::indicators
