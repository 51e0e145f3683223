#pragma once
// "Cointegration": the rolling regression of the close x on the reference
// close y (hedge ratio and residual spread), and an augmented Dickey-Fuller
// statistic of the residuals with adf_lags lagged differences.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"

namespace velmor::indicators {

class Cointegration {
 public:
  static constexpr std::array<std::string_view, 3> output_names = {"hedge_ratio", "spread", "adf_stat"};

  static std::expected<Cointegration, core::IndicatorError> create(std::uint64_t n, std::uint64_t adf_lags);
  std::optional<double> update(const PairBar& b, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return moments_.period(); }

 private:
  Cointegration(std::uint64_t n, std::uint64_t adf_lags) : moments_(n), lags_(adf_lags) {}

  double adf_stat();

  PairMoments moments_;
  std::uint64_t lags_;
  // Working lists, sized when the window first fills and reused.
  std::vector<double> residuals_;
  std::vector<double> normal_;  // (adf_lags + 1)^2, row-major
  std::vector<double> work_;    // the copy each solve eliminates
  std::vector<double> rhs_;
  std::vector<double> rhs_work_;
  std::vector<double> row_;
  std::vector<double> coef_;
  std::vector<double> unit_;  // first column of the inverse
};

}  // namespace velmor::indicators
