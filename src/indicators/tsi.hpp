#pragma once
// The true strength index: 100 times the double-smoothed one-bar momentum
// over the double-smoothed absolute momentum.
#include <cmath>
#include <cstdint>
#include <optional>

#include "indicators/adapter.hpp"
#include "indicators/ema.hpp"

namespace velmor::indicators {

class Tsi {
 public:
  // Both periods must already be checked (non-zero, within MAX_PERIOD).
  Tsi(std::uint64_t p0, std::uint64_t p1) : mom_(p0), mom2_(p1), abs_(p0), abs2_(p1) {}
  // Either period 0 first, then either above MAX_PERIOD.
  static std::expected<Tsi, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1) {
    if (auto ok = check_nonzero({p0, p1}); !ok) return std::unexpected(ok.error());
    if (auto ok = check_max({p0, p1}); !ok) return std::unexpected(ok.error());
    return Tsi(p0, p1);
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double m = x - *prev_;
    prev_ = x;
    if (!std::isfinite(m)) return std::nullopt;
    std::optional<double> numerator;
    if (const auto a = mom_.update(m); a && std::isfinite(*a)) {
      if (const auto b = mom2_.update(*a)) numerator = 100.0 * *b;
    }
    const auto c = abs_.update(std::fabs(m));
    if (!c || !std::isfinite(*c)) return std::nullopt;
    const auto d = abs2_.update(*c);
    if (!d || !numerator) return std::nullopt;
    if (*d == 0.0) return 0.0;
    return *numerator / *d;
  }

  std::uint64_t warm_up() const noexcept { return mom_.period() + mom2_.period(); }

 private:
  std::optional<double> prev_;
  Ema mom_;
  Ema mom2_;
  Ema abs_;
  Ema abs2_;
};

}  // namespace velmor::indicators
