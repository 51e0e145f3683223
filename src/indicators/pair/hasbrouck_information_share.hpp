#pragma once
// "HasbrouckInformationShare": the share of the close x in the price
// discovery of the pair (x, y), from a two-equation error-correction model
// with one lag refitted over the window every bar: the midpoint of the two
// Cholesky orderings' bounds. 0.5 whenever the model cannot be estimated.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// Solves M x = rhs by Gaussian elimination with partial pivoting (ties go to
// the lower row), working on both in place; none when a pivot is below
// 1e-12 in magnitude.
std::optional<std::array<double, 4>> solve_4x4(std::array<std::array<double, 4>, 4>& m, std::array<double, 4>& rhs);

class HasbrouckInformationShare {
 public:
  static std::expected<HasbrouckInformationShare, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return core::sat_add(observations_.capacity(), 2); }

 private:
  struct Observation {
    double dx;
    double dy;
    double z;  // the lagged spread
    double dx_lag;
    double dy_lag;
  };

  explicit HasbrouckInformationShare(std::uint64_t n) : observations_(n) {}
  double share() const;

  // The last two guarded pairs before the current one, older first.
  std::array<XY, 2> prices_{};
  std::uint8_t held_ = 0;
  BasicRing<Observation> observations_;
};

}  // namespace velmor::indicators
