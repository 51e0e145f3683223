#pragma once
// "DemandIndex": buying and selling pressure from the volume against its
// mean, the weaker side damped exponentially by the size of the price move
// against the mean two-bar range; -100 to 100.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class DemandIndex {
 public:
  static std::expected<DemandIndex, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  // The range window starts filling on the second candle: n + 1.
  std::uint64_t warm_up() const noexcept;

 private:
  explicit DemandIndex(std::uint64_t n);

  struct Prev {
    double high;
    double low;
    double close;
  };

  std::optional<Prev> prev_;
  ValueSumWindow<> volumes_;
  ValueSumWindow<> ranges_;
  SeededEma buying_;
  SeededEma selling_;
  std::uint64_t n_;
  double divisor_;
  double last_ = 0.0;
};

}  // namespace velmor::indicators
