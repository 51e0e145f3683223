#pragma once
// TRIX: the one-bar percent change of a triple exponential average.
#include <cmath>
#include <cstdint>
#include <optional>

#include "indicators/adapter.hpp"
#include "indicators/ema.hpp"

namespace velmor::indicators {

class Trix {
 public:
  // n must already be checked (non-zero, within MAX_PERIOD).
  explicit Trix(std::uint64_t n) : first_(n), second_(n), third_(n), n_(n) {}
  static std::expected<Trix, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Trix(n);
  }

  std::optional<double> update(double x) {
    const auto a = first_.update(x);
    if (!a || !std::isfinite(*a)) return std::nullopt;
    const auto b = second_.update(*a);
    if (!b || !std::isfinite(*b)) return std::nullopt;
    const auto c = third_.update(*b);
    if (!c) return std::nullopt;
    const auto prev = prev_;
    prev_ = *c;
    if (!prev) return std::nullopt;
    if (*prev == 0.0) return 0.0;
    return ((*c - *prev) * 100.0) / *prev;
  }

  // One bar after the third average is seeded: 3 n - 1.
  std::uint64_t warm_up() const noexcept { return 3 * n_ - 1; }

 private:
  Ema first_;
  Ema second_;
  Ema third_;
  std::optional<double> prev_;
  std::uint64_t n_;
};

}  // namespace velmor::indicators
