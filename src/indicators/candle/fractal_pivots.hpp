#pragma once
// Pivot candles by the fractal test: a candle whose high is strictly above
// the highs of `wing` candles on each side (or whose low is strictly below
// their lows). "FractalChaosBands" holds the latest pivot high and low;
// "AndrewsPitchfork" draws the median line and its parallels through the
// last three alternating pivots.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 2> FRACTAL_BAND_OUTPUTS = {"upper", "lower"};
inline constexpr std::array<std::string_view, 3> PITCHFORK_OUTPUTS = {"median", "upper", "lower"};

// The last 2 * wing + 1 candles' highs and lows; the middle one is tested.
class PivotWindow {
 public:
  // Wing 0, then above MAX_PERIOD.
  static std::expected<PivotWindow, core::IndicatorError> create(std::uint64_t wing);

  struct Test {
    bool is_high;
    bool is_low;
    double high;
    double low;
  };
  // Takes a checked candle; once the window is full, the middle candle's test.
  std::optional<Test> step(const core::Candle& c);

  std::uint64_t wing() const noexcept { return wing_; }
  std::uint64_t span() const noexcept { return window_.capacity(); }
  std::size_t allocated() const noexcept { return window_.allocated(); }

 private:
  struct Bar {
    double high;
    double low;
  };
  explicit PivotWindow(std::uint64_t wing);
  BasicRing<Bar> window_;
  std::uint64_t wing_;
};

class FractalChaosBands {
 public:
  static constexpr const auto& output_names = FRACTAL_BAND_OUTPUTS;
  static std::expected<FractalChaosBands, core::IndicatorError> create(std::uint64_t wing);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return window_.span(); }
  const PivotWindow& window() const noexcept { return window_; }

 private:
  explicit FractalChaosBands(PivotWindow w) : window_(std::move(w)) {}
  std::optional<double> last_high_;
  std::optional<double> last_low_;
  PivotWindow window_;
};

class AndrewsPitchfork {
 public:
  static constexpr const auto& output_names = PITCHFORK_OUTPUTS;
  static std::expected<AndrewsPitchfork, core::IndicatorError> create(std::uint64_t wing);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return window_.span(); }

 private:
  struct Pivot {
    double x;
    double price;
    bool is_high;
  };
  explicit AndrewsPitchfork(PivotWindow w) : window_(std::move(w)) {}
  void add(Pivot p);

  PivotWindow window_;
  std::array<Pivot, 3> pivots_{};
  std::size_t count_ = 0;
  std::uint64_t bars_seen_ = 0;
};

}  // namespace velmor::indicators
