#pragma once
// Market breadth: the member tallies of one cross-section and the types
// that condense the current cross-section into one number.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// Members with change exactly 0 count neither way; volumes are summed in
// member order from -0.
struct BreadthTallies {
  std::uint64_t advancers = 0;
  std::uint64_t decliners = 0;
  double up_volume = -0.0;
  double down_volume = -0.0;
  std::uint64_t new_highs = 0;
  std::uint64_t new_lows = 0;
  std::uint64_t above_ma = 0;
  std::uint64_t bullish = 0;
  std::uint64_t members = 0;

  static BreadthTallies of(const core::CrossSection& s) {
    BreadthTallies t;
    // Free of branches, since a change's sign is a coin toss per member: a
    // member that does not count adds its volume masked to +0.0, which
    // leaves a non-zero sum as it was (volumes are not negative). Only the
    // sign of a zero sum can differ from the member-order sum, so a zero
    // sum is taken again.
    for (const auto& m : s.members) {
      const bool up = m.change > 0.0;
      const bool down = m.change < 0.0;
      t.advancers += up ? 1 : 0;
      t.decliners += down ? 1 : 0;
      t.up_volume = t.up_volume + masked(m.volume, up);
      t.down_volume = t.down_volume + masked(m.volume, down);
      t.new_highs += m.new_high ? 1 : 0;
      t.new_lows += m.new_low ? 1 : 0;
      t.above_ma += m.above_ma ? 1 : 0;
      t.bullish += m.bullish_signal ? 1 : 0;
    }
    t.members = s.members.size();
    if (t.up_volume == 0.0 || t.down_volume == 0.0) t.sum_volumes(s);
    return t;
  }

  double a() const { return static_cast<double>(advancers); }
  double d() const { return static_cast<double>(decliners); }
  // Members that moved either way, at least 1.
  double movers() const { return static_cast<double>(std::max<std::uint64_t>(advancers + decliners, 1)); }
  // Advancers over decliners, a bar without decliners dividing by 1.
  double advance_decline_ratio() const { return a() / static_cast<double>(std::max<std::uint64_t>(decliners, 1)); }
  double up_down_volume_ratio() const { return up_volume / std::max(down_volume, 1.0); }
  double trin() const { return advance_decline_ratio() / (std::max(up_volume, 1.0) / std::max(down_volume, 1.0)); }
  double percent_of_members(std::uint64_t count) const {
    return static_cast<double>(count) * 100.0 / static_cast<double>(members);
  }

 private:
  static double masked(double v, bool keep) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & (std::uint64_t{0} - (keep ? 1U : 0U)));
  }
  // The two volume sums in member order, from -0.0.
  [[gnu::noinline, gnu::cold]] void sum_volumes(const core::CrossSection& s) {
    up_volume = -0.0;
    down_volume = -0.0;
    for (const auto& m : s.members) {
      if (m.change > 0.0) up_volume = up_volume + m.volume;
      if (m.change < 0.0) down_volume = down_volume + m.volume;
    }
  }
};

// A breadth figure of the current cross-section alone.
template <class Rule>
class SectionFeature {
 public:
  static std::expected<SectionFeature, core::IndicatorError> create() { return SectionFeature(); }
  std::optional<double> update(const SectionBar& bar) const { return Rule::value(BreadthTallies::of(bar.section)); }
  std::uint64_t warm_up() const noexcept { return 1; }
};

namespace breadth_rules {

struct AdvanceDeclineRatio {
  static double value(const BreadthTallies& t) { return t.advance_decline_ratio(); }
};
struct TickIndex {
  static double value(const BreadthTallies& t) { return t.a() - t.d(); }
};
struct AbsoluteBreadthIndex {
  static double value(const BreadthTallies& t) { return std::fabs(t.a() - t.d()); }
};
struct NewHighsNewLows {
  static double value(const BreadthTallies& t) {
    return static_cast<double>(t.new_highs) - static_cast<double>(t.new_lows);
  }
};
struct UpDownVolumeRatio {
  static double value(const BreadthTallies& t) { return t.up_down_volume_ratio(); }
};
struct Trin {
  static double value(const BreadthTallies& t) { return t.trin(); }
};
struct PercentAboveMa {
  static double value(const BreadthTallies& t) { return t.percent_of_members(t.above_ma); }
};
struct BullishPercentIndex {
  static double value(const BreadthTallies& t) { return t.percent_of_members(t.bullish); }
};

}  // namespace breadth_rules

using AdvanceDeclineRatio = SectionFeature<breadth_rules::AdvanceDeclineRatio>;
using TickIndex = SectionFeature<breadth_rules::TickIndex>;
using AbsoluteBreadthIndex = SectionFeature<breadth_rules::AbsoluteBreadthIndex>;
using NewHighsNewLows = SectionFeature<breadth_rules::NewHighsNewLows>;
using UpDownVolumeRatio = SectionFeature<breadth_rules::UpDownVolumeRatio>;
using Trin = SectionFeature<breadth_rules::Trin>;
using PercentAboveMa = SectionFeature<breadth_rules::PercentAboveMa>;
using BullishPercentIndex = SectionFeature<breadth_rules::BullishPercentIndex>;

}  // namespace velmor::indicators
