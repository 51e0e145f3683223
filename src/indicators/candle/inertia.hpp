#pragma once
// "Inertia": the least-squares line through the last fit_period values of
// the relative volatility index of closes, read at the newest point.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/close/linreg.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/volatility_estimators.hpp"
#include "indicators/close/wilder.hpp"

namespace velmor::indicators {

class Inertia {
 public:
  // Either period 0; then the RVI core's checks; then the regression's
  // (below 2, above MAX_PERIOD).
  static std::expected<Inertia, core::IndicatorError> create(std::uint64_t rvi_period, std::uint64_t fit_period) {
    if (auto ok = check_nonzero({rvi_period, fit_period}); !ok) return std::unexpected(ok.error());
    auto rvi = create_rvi_volatility(rvi_period);
    if (!rvi) return std::unexpected(rvi.error());
    auto fit = LinearRegression::create(fit_period);
    if (!fit) return std::unexpected(fit.error());
    return Inertia(std::move(*rvi), std::move(*fit));
  }

  std::optional<double> update(const core::Candle& c) {
    const auto rvi = rvi_.update(c.close);
    if (!rvi) return std::nullopt;
    return fit_.update(*rvi);
  }

  // The RVI answers from its (2 rvi_period - 1)-th close.
  std::uint64_t warm_up() const noexcept {
    return core::sat_sub(core::sat_add(core::sat_mul(2, rvi_.period()), fit_.warm_up()), 2);
  }

 private:
  Inertia(RviVolatility rvi, LinearRegression fit) : rvi_(std::move(rvi)), fit_(std::move(fit)) {}

  RviVolatility rvi_;
  LinearRegression fit_;
};

}  // namespace velmor::indicators
