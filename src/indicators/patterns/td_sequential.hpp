#pragma once
// The DeMark sequential counts: a setup (closes beyond the close a fixed
// number of bars back) arms a countdown (closes beyond the low or high a
// fixed number of bars back). "TdSequential", "TdCountdown" and "TdCombo"
// share the window, the setup and the arming; only the countdown bar differs.
#include <array>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// The setup count alone, shared with the setup-level types.
struct TdSetupCount {
  enum class Bar : std::uint8_t { Neutral, Buy, Sell };
  std::uint64_t length;
  std::uint64_t buy = 0;
  std::uint64_t sell = 0;

  // Counts one close against the close the look-back before it; the counts
  // stop at `length` and an equal close ends both runs.
  Bar step(double close, double ref) {
    if (close < ref) {
      buy = buy < length ? buy + 1 : length;
      sell = 0;
      return Bar::Buy;
    }
    if (close > ref) {
      sell = sell < length ? sell + 1 : length;
      buy = 0;
      return Bar::Sell;
    }
    buy = 0;
    sell = 0;
    return Bar::Neutral;
  }

  double value() const {
    if (buy > 0) return static_cast<double>(buy);
    if (sell > 0) return -static_cast<double>(sell);
    return 0.0;
  }
};

// Zero counts first, then look-backs whose window could not be held.
std::expected<void, core::IndicatorError> check_td_counts(std::initializer_list<std::uint64_t> ns);

enum class TdCountdownRule : std::uint8_t { Sequential, Combo };

class TdCountdownCore {
 public:
  struct Values {
    double setup;
    double countdown;
    double direction;
  };

  static std::expected<TdCountdownCore, core::IndicatorError> create(TdCountdownRule rule, std::uint64_t setup_lookback,
                                                                     std::uint64_t setup_length,
                                                                     std::uint64_t countdown_lookback,
                                                                     std::uint64_t countdown_length);

  std::optional<Values> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return window_.capacity() + 1; }

 private:
  enum class Armed : std::uint8_t { None, Buy, Sell };

  TdCountdownCore(TdCountdownRule rule, std::uint64_t setup_lookback, std::uint64_t setup_length,
                  std::uint64_t countdown_lookback, std::uint64_t countdown_length);

  void arm(Armed side);
  void count(const core::Candle& c);
  // The candle k bars back, 1 <= k <= span, once the window is full.
  const core::Candle& back(std::uint64_t k) const { return window_.before_newest(static_cast<std::size_t>(k - 1)); }

  TdCountdownRule rule_;
  // The span previous candles; the current one joins after it is counted.
  BasicRing<core::Candle> window_;
  std::uint64_t setup_lookback_;
  std::uint64_t countdown_lookback_;
  std::uint64_t countdown_length_;
  TdSetupCount setup_;
  std::uint64_t buy_countdown_ = 0;
  std::uint64_t sell_countdown_ = 0;
  double countdown_close_;
  Armed armed_ = Armed::None;
};

inline constexpr std::array<std::string_view, 3> TD_SEQUENTIAL_OUTPUTS = {"setup", "countdown", "direction"};

// Publishes the setup, the signed countdown and the armed side; the value is
// the setup count.
class TdSequential {
 public:
  static constexpr const auto& output_names = TD_SEQUENTIAL_OUTPUTS;
  static std::expected<TdSequential, core::IndicatorError> create(std::uint64_t setup_lookback,
                                                                  std::uint64_t setup_length,
                                                                  std::uint64_t countdown_lookback,
                                                                  std::uint64_t countdown_length);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }

 private:
  explicit TdSequential(TdCountdownCore core) : core_(std::move(core)) {}
  TdCountdownCore core_;
};

// The signed countdown alone, with the sequential or the combo countdown bar.
template <TdCountdownRule Rule>
class TdCountdownValue {
 public:
  static std::expected<TdCountdownValue, core::IndicatorError> create(std::uint64_t setup_lookback,
                                                                      std::uint64_t setup_length,
                                                                      std::uint64_t countdown_lookback,
                                                                      std::uint64_t countdown_length) {
    auto c = TdCountdownCore::create(Rule, setup_lookback, setup_length, countdown_lookback, countdown_length);
    if (!c) return std::unexpected(c.error());
    return TdCountdownValue(std::move(*c));
  }
  std::optional<double> update(const core::Candle& c) {
    const auto v = core_.update(c);
    if (!v) return std::nullopt;
    return v->countdown;
  }
  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }

 private:
  explicit TdCountdownValue(TdCountdownCore core) : core_(std::move(core)) {}
  TdCountdownCore core_;
};

using TdCountdown = TdCountdownValue<TdCountdownRule::Sequential>;
using TdCombo = TdCountdownValue<TdCountdownRule::Combo>;

}  // namespace velmor::indicators
