#pragma once
// McGinley's dynamic average: seeded by the mean of the first n closes,
// then m + (x - m) / ((x / m)^4 * n * 0.6); a non-positive close or average,
// or a step that is not finite, holds the average.
#include <cmath>
#include <expected>
#include <optional>
#include <utility>

#include "indicators/seed_state.hpp"

namespace velmor::indicators {

class McGinleyDynamic {
 public:
  explicit McGinleyDynamic(SeedState s)
      : s_(std::move(s)), nf_(static_cast<double>(s_.period)), k_(nf_ * 0.6) {}
  static std::expected<McGinleyDynamic, core::IndicatorError> create(std::uint64_t n) {
    auto s = SeedState::create(n);
    if (!s) return std::unexpected(s.error());
    return McGinleyDynamic(std::move(*s));
  }
  std::uint64_t warm_up() const { return s_.period; }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (s_.last) {
      const double m = *s_.last;
      if (x <= 0.0 || m <= 0.0) return m;
      const double r = x / m;
      const double q = (r * r) * (r * r);
      const double d = q * k_;
      const double next = m + (x - m) / d;
      // A close tiny against the average underflows d to zero (or next to
      // an infinity), which would pin the average at -inf for good: such a
      // step holds the average, as a non-positive close does.
      if (!std::isfinite(next)) return m;
      s_.last = next;
      return next;
    }
    return s_.seed(x, nf_);
  }

  const SeedState& state() const { return s_; }

 private:
  SeedState s_;
  double nf_;
  double k_;  // n * 0.6
};

}  // namespace velmor::indicators
