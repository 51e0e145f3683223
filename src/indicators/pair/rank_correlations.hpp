#pragma once
// Rank correlations of the close x with the reference close y over the last
// n pairs: "SpearmanCorrelation" (Pearson's r of average ranks, re-ranked
// every bar) and "KendallTau" (tau-b from pair counts kept exact as pairs
// enter and leave).
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class SpearmanCorrelation {
 public:
  static std::expected<SpearmanCorrelation, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  struct Keyed {
    std::int64_t key;  // IEEE total order
    std::size_t pos;
    double value;
  };

  explicit SpearmanCorrelation(std::uint64_t n) : window_(n) {}
  template <class Get>
  void rank(Get get, std::vector<double>& ranks);

  BasicRing<XY> window_;
  // Sized when the window first fills, then reused.
  std::vector<Keyed> scratch_;
  std::vector<double> rank_x_;
  std::vector<double> rank_y_;
};

class KendallTau {
 public:
  static std::expected<KendallTau, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit KendallTau(std::uint64_t n) : window_(n) {}
  // Adds (step +1) or takes out (step -1) what the pair (a, b) counts.
  void count(const XY& a, const XY& b, std::int64_t step) noexcept;

  BasicRing<XY> window_;
  std::int64_t concordant_ = 0;
  std::int64_t discordant_ = 0;
  std::int64_t ties_x_ = 0;
  std::int64_t ties_y_ = 0;
};

}  // namespace velmor::indicators
