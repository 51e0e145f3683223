#pragma once
// How far the close x has drifted from the reference close y:
// "BetaNeutralSpread" (the residual of x on a rolling regression on y),
// "PairSpreadZScore" (z-score of the log spread hedged by a rolling beta)
// and "DistanceSsd" (squared distance of the two paths rebased to the
// window's first bar).
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class BetaNeutralSpread {
 public:
  static std::expected<BetaNeutralSpread, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return moments_.period(); }

 private:
  explicit BetaNeutralSpread(std::uint64_t n) : moments_(n) {}
  PairMoments moments_;
};

class PairSpreadZScore {
 public:
  static std::expected<PairSpreadZScore, core::IndicatorError> create(std::uint64_t beta_period,
                                                                      std::uint64_t z_period);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept;

 private:
  PairSpreadZScore(std::uint64_t beta_period, std::uint64_t z_period) : beta_(beta_period), z_(z_period) {}
  PairMoments beta_;  // over (ln y, ln x): y is the regressor
  SeriesMoments z_;
};

class DistanceSsd {
 public:
  static std::expected<DistanceSsd, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit DistanceSsd(std::uint64_t n) : window_(n) {}
  BasicRing<XY> window_;
};

}  // namespace velmor::indicators
