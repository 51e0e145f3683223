#pragma once
// Market breadth carried from bar to bar: the advance-decline and
// up-down-volume lines, the McClellan oscillator and its summation, the
// breadth thrust and the high-low index. They advance only on bars with a
// cross-section.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/feed/breadth.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

// Advancers less decliners, summed over the run.
class AdvanceDecline {
 public:
  static std::expected<AdvanceDecline, core::IndicatorError> create() { return AdvanceDecline(); }
  std::optional<double> update(const SectionBar& bar) {
    const auto t = BreadthTallies::of(bar.section);
    line_ = (t.a() - t.d()) + line_;
    return line_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  double line_ = 0.0;
};

// Up volume less down volume, summed over the run. Also built under the
// name of the cumulative volume index.
class AdVolumeLine {
 public:
  static std::expected<AdVolumeLine, core::IndicatorError> create() { return AdVolumeLine(); }
  std::optional<double> update(const SectionBar& bar) {
    const auto t = BreadthTallies::of(bar.section);
    line_ = (t.up_volume - t.down_volume) + line_;
    return line_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  double line_ = 0.0;
};
using CumulativeVolumeIndex = AdVolumeLine;

// The 19- and 39-bar averages (weights 0.1 and 0.05) of the ratio-adjusted
// net advances, both seeded with the first value itself.
struct McClellanAverages {
  // Steps both averages with the section's net advances; fast - slow.
  double step(const BreadthTallies& t) {
    const double x = ((t.a() - t.d()) / t.movers()) * 1000.0;
    if (!seeded) {
      fast = x;
      slow = x;
      seeded = true;
    } else {
      fast = fast + (x - fast) * 0.1;
      slow = slow + (x - slow) * 0.05;
    }
    return fast - slow;
  }

  double fast = 0.0;
  double slow = 0.0;
  bool seeded = false;
};

class McClellanOscillator {
 public:
  static std::expected<McClellanOscillator, core::IndicatorError> create() { return McClellanOscillator(); }
  std::optional<double> update(const SectionBar& bar) { return averages_.step(BreadthTallies::of(bar.section)); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  McClellanAverages averages_;
};

// The McClellan oscillator summed over the run.
class McClellanSummationIndex {
 public:
  static std::expected<McClellanSummationIndex, core::IndicatorError> create() { return McClellanSummationIndex(); }
  std::optional<double> update(const SectionBar& bar) {
    summation_ = averages_.step(BreadthTallies::of(bar.section)) + summation_;
    return summation_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  McClellanAverages averages_;
  double summation_ = 0.0;
};

// The exponential average of the advancers' share of the members that moved.
class BreadthThrust {
 public:
  static std::expected<BreadthThrust, core::IndicatorError> create(std::uint64_t period) {
    if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
    return BreadthThrust(period);
  }
  std::optional<double> update(const SectionBar& bar) {
    const auto t = BreadthTallies::of(bar.section);
    return ema_.update(t.a() / t.movers());
  }
  std::uint64_t warm_up() const noexcept { return ema_.period; }

 private:
  explicit BreadthThrust(std::uint64_t n) : ema_(n) {}
  SeededEma ema_;
};

// The mean over n sections of the new highs' share (in percent) of new
// highs and new lows.
class HighLowIndex {
 public:
  static std::expected<HighLowIndex, core::IndicatorError> create(std::uint64_t period) {
    auto s = Sma::create(period);
    if (!s) return std::unexpected(s.error());
    return HighLowIndex(std::move(*s));
  }
  std::optional<double> update(const SectionBar& bar) {
    const auto t = BreadthTallies::of(bar.section);
    const double h = static_cast<double>(t.new_highs);
    return sma_.update((h * 100.0) / static_cast<double>(std::max<std::uint64_t>(t.new_highs + t.new_lows, 1)));
  }
  std::uint64_t warm_up() const noexcept { return sma_.warm_up(); }

 private:
  explicit HighLowIndex(Sma s) : sma_(std::move(s)) {}
  Sma sma_;
};

}  // namespace velmor::indicators
