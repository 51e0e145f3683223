#pragma once
// The Elder impulse system: +1 when both the trend average and the MACD
// histogram rise, -1 when both fall, 0 otherwise.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"

namespace velmor::indicators {

class ElderImpulse {
 public:
  static std::expected<ElderImpulse, core::IndicatorError> create(std::uint64_t trend, std::uint64_t fast,
                                                                  std::uint64_t slow, std::uint64_t signal);

  std::optional<double> update(double x);

  // max(trend, slow + signal - 1) + 1: one bar after both lines exist.
  std::uint64_t warm_up() const noexcept;

 private:
  ElderImpulse(std::uint64_t trend, std::uint64_t fast, std::uint64_t slow, std::uint64_t signal)
      : trend_(trend), fast_(fast), slow_(slow), signal_(signal) {}

  Ema trend_;
  Ema fast_;
  Ema slow_;
  Ema signal_;
  std::optional<double> prev_trend_;
  std::optional<double> prev_hist_;
};

}  // namespace velmor::indicators
