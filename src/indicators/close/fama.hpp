/*
 * Wraps a Mama and reports only its fama field. It passes on Mama's checks of the limits and its
 * not-ready results unchanged.
 */
#pragma once
// The following adaptive average (FAMA) of the MESA adaptive average.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/close/mama.hpp"

namespace velmor::indicators {

class Fama {
 public:
  static std::expected<Fama, core::IndicatorError> create(double fast_limit, double slow_limit) {
    auto m = Mama::create(fast_limit, slow_limit);
    if (!m) return std::unexpected(m.error());
    return Fama(*m);
  }
  std::optional<double> update(double x) {
    const auto v = mama_.update(x);
    if (!v) return std::nullopt;
    return v->fama;
  }
  // The warm-up is a fixed 33, not asked of the wrapped Mama.
  std::uint64_t warm_up() const noexcept { return 33; }

 private:
  explicit Fama(const Mama& m) : mama_(m) {}
  Mama mama_;
};

}  // namespace velmor::indicators
