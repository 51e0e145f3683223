#pragma once
// "GrangerCausality": whether the reference close y helps predict the close
// x beyond x's own past, as the F statistic of adding `lag` lags of y to an
// autoregression of x on its own `lag` lags (both with intercept), refitted
// over the window every bar.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class GrangerCausality {
 public:
  static std::expected<GrangerCausality, core::IndicatorError> create(std::uint64_t n, std::uint64_t lag);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  GrangerCausality(std::uint64_t n, std::uint64_t lag) : window_(n), lag_(lag) {}

  // The residual sum of squares of the least-squares fit of the targets on
  // the design (rows of c values, one after another); none when the normal
  // matrix has a pivot below 1e-12.
  std::optional<double> regression_rss(std::span<const double> design, std::size_t c);

  BasicRing<XY> window_;
  std::uint64_t lag_;
  // Working lists, sized when the window first fills and reused.
  std::vector<double> targets_;
  std::vector<double> restricted_;
  std::vector<double> unrestricted_;
  std::vector<double> normal_;
  std::vector<double> rhs_;
  std::vector<double> coef_;
};

}  // namespace velmor::indicators
