#pragma once
// "NakedPoc": the candles are cut into consecutive blocks of `period`; each
// completed block's volume point of control becomes a naked level until a
// later candle's range touches it. Each bar gives the naked level nearest
// the close (the older on equal distance), or the close once none is left.
//
// The levels are kept ordered by (price, creation order), so a bar removes
// the levels its range touches and finds the nearest one in logarithmic
// time, with exactly the answer of a scan of the levels in creation order.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/node_pool.hpp"

namespace velmor::indicators {

class NakedPoc {
 public:
  // Period or bins 0, then either above MAX_PERIOD or their product above
  // the profile work bound. The bins are taken when the first block
  // completes and kept from then on.
  static std::expected<NakedPoc, core::IndicatorError> create(std::uint64_t period, std::uint64_t bins);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return period_; }

  std::size_t naked_levels() const noexcept { return levels_.size(); }
  std::size_t allocated() const noexcept { return window_.capacity() + bins_.capacity() + pool_->allocated_nodes(); }

 private:
  struct Bar {
    double high;
    double low;
    double volume;
  };
  struct Level {
    double price;  // never NaN
    std::uint64_t order;
  };
  // Equal prices (+0 and -0 too) are one group, oldest first.
  struct LevelLess {
    bool operator()(const Level& a, const Level& b) const noexcept {
      return a.price < b.price || (a.price == b.price && a.order < b.order);
    }
  };
  using Levels = std::set<Level, LevelLess, PoolAllocator<Level>>;

  NakedPoc(std::uint64_t period, std::uint64_t bins);

  double block_point_of_control();
  // `up`: the first level at or above the close (by price, then age).
  const Level& nearest(double close, Levels::const_iterator up) const;

  std::unique_ptr<NodePool> pool_;  // before levels_: outlives it
  Levels levels_;
  std::vector<Bar> window_;  // the block being collected
  std::vector<double> bins_;  // empty until the first block completes
  std::uint64_t bin_count_;
  std::uint64_t period_;
  std::uint64_t created_ = 0;
  double last_close_ = 0.0;
  bool has_level_ = false;
};

}  // namespace velmor::indicators
