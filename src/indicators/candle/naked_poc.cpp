#include "indicators/candle/naked_poc.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "indicators/framework/adapter.hpp"
#include "indicators/framework/price_profile.hpp"

namespace velmor::indicators {

namespace {
constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
}  // namespace

std::expected<NakedPoc, core::IndicatorError> NakedPoc::create(std::uint64_t period, std::uint64_t bins) {
  if (auto ok = check_nonzero({period, bins}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_profile_size(period, bins); !ok) return std::unexpected(ok.error());
  return NakedPoc(period, bins);
}

NakedPoc::NakedPoc(std::uint64_t period, std::uint64_t bins)
    : pool_(std::make_unique<NodePool>()),
      levels_(LevelLess{}, PoolAllocator<Level>(pool_.get())),
      bin_count_(bins),
      period_(period) {}

std::optional<double> NakedPoc::update(const core::Candle& c) {
  // Levels the range touches, bounds included (a candle's low <= high);
  // `above` ends as the first level beyond the range.
  auto above = levels_.lower_bound({c.low, 0});
  while (above != levels_.end() && above->price <= c.high) above = levels_.erase(above);
  last_close_ = c.close;
  // No level is left within the range, which holds the close: the first
  // level at or above the close is `above`, or a level made on this bar.
  auto up = above;
  window_.push_back({c.high, c.low, c.volume});
  if (window_.size() == period_) {
    // Added after the removal: this bar's range cannot take it away. Its
    // place is usually just before `above`.
    const auto made = levels_.insert(above, {block_point_of_control(), created_++});
    if (made->price >= c.close && (above == levels_.end() || LevelLess{}(*made, *above))) up = made;
    window_.clear();
    has_level_ = true;
  }
  if (!has_level_) return std::nullopt;
  if (levels_.empty()) return last_close_;
  return nearest(last_close_, up).price;
}

double NakedPoc::block_point_of_control() {
  if (bins_.empty()) bins_.resize(static_cast<std::size_t>(bin_count_));
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  for (const Bar& b : window_) {
    lo = std::min(lo, b.low);
    hi = std::max(hi, b.high);
  }
  const double range = hi - lo;
  if (range <= 0.0) return lo;
  const double width = range / static_cast<double>(bin_count_);
  std::fill(bins_.begin(), bins_.end(), 0.0);
  for (const Bar& b : window_)
    if (b.volume != 0.0) spread_volume(bins_, b.low, b.high, b.volume, lo, width);
  return bin_centre(point_of_control(bins_), width, lo);
}

// The scan's answer: the smallest |level - close|, the oldest level among
// equal distances. Above the close the distance never falls as the price
// rises, below it never falls as the price drops, so the levels at the
// least distance are the groups of equal price next to the close on each
// side (more than one group only where rounding makes distinct prices
// equally far); each group's first entry is its oldest.
const NakedPoc::Level& NakedPoc::nearest(double close, Levels::const_iterator up) const {
  // The oldest level of the group of equal price that holds `it`.
  const auto group_first = [this](Levels::const_iterator it) {
    if (it == levels_.begin() || std::prev(it)->price != it->price) return it;
    return levels_.lower_bound({it->price, 0});
  };
  const auto below = up == levels_.begin() ? levels_.end() : group_first(std::prev(up));
  double least = std::numeric_limits<double>::infinity();
  if (up != levels_.end()) least = std::fabs(up->price - close);
  if (below != levels_.end()) least = std::min(least, std::fabs(below->price - close));

  const Level* best = nullptr;
  const auto consider = [&best](const Level& l) {
    if (best == nullptr || l.order < best->order) best = &l;
  };
  for (auto it = up; it != levels_.end() && std::fabs(it->price - close) == least;) {
    consider(*it);
    const auto next = std::next(it);
    it = next == levels_.end() || next->price != it->price ? next : levels_.upper_bound({it->price, kLast});
  }
  if (below != levels_.end()) {
    for (auto it = below; std::fabs(it->price - close) == least;) {
      consider(*it);
      if (it == levels_.begin()) break;
      it = group_first(std::prev(it));
    }
  }
  return *best;
}

}  // namespace velmor::indicators
