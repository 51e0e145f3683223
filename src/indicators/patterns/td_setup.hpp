#pragma once
// The DeMark setup count on its own and the levels drawn from completed
// setups: "TdSetup" (the signed count), "TdLines" (resistance at the highest
// high of a completed buy setup, support at the lowest low of a sell setup)
// and "TdRiskLevel" (one true range beyond the setup's extreme bar).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/patterns/td_sequential.hpp"

namespace velmor::indicators {

// The closes a setup compares and the counts they drive.
class TdSetupWindow {
 public:
  static std::expected<TdSetupWindow, core::IndicatorError> create(std::uint64_t setup_lookback,
                                                                   std::uint64_t setup_length);

  // The bar's kind once the look-back close is held; nothing before.
  std::optional<TdSetupCount::Bar> step(double close) {
    if (!closes_.full()) {
      closes_.push(close);
      return std::nullopt;
    }
    const double ref = closes_.oldest();
    closes_.push(close);
    return count_.step(close, ref);
  }

  const TdSetupCount& count() const noexcept { return count_; }
  std::uint64_t warm_up() const noexcept { return closes_.capacity() + 1; }

 private:
  TdSetupWindow(std::uint64_t lookback, std::uint64_t length) : closes_(lookback), count_{length} {}
  RingWindow closes_;  // the look-back closes before the current one
  TdSetupCount count_;
};

class TdSetup {
 public:
  static std::expected<TdSetup, core::IndicatorError> create(std::uint64_t setup_lookback,
                                                             std::uint64_t setup_length);
  std::optional<double> update(const core::Candle& c) {
    if (!setup_.step(c.close)) return std::nullopt;
    return setup_.count().value();
  }
  std::uint64_t warm_up() const noexcept { return setup_.warm_up(); }

 private:
  explicit TdSetup(TdSetupWindow s) : setup_(std::move(s)) {}
  TdSetupWindow setup_;
};

inline constexpr std::array<std::string_view, 2> TD_LINES_OUTPUTS = {"resistance", "support"};

class TdLines {
 public:
  static constexpr const auto& output_names = TD_LINES_OUTPUTS;
  static std::expected<TdLines, core::IndicatorError> create(std::uint64_t setup_lookback,
                                                             std::uint64_t setup_length);
  // NaN stands for a line not yet drawn.
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return setup_.warm_up(); }

 private:
  explicit TdLines(TdSetupWindow s) : setup_(std::move(s)) {}
  TdSetupWindow setup_;
  std::optional<double> resistance_;
  std::optional<double> support_;
  double run_high_;
  double run_low_;
};

inline constexpr std::array<std::string_view, 2> TD_RISK_LEVEL_OUTPUTS = {"buy_risk", "sell_risk"};

class TdRiskLevel {
 public:
  static constexpr const auto& output_names = TD_RISK_LEVEL_OUTPUTS;
  static std::expected<TdRiskLevel, core::IndicatorError> create(std::uint64_t setup_lookback,
                                                                 std::uint64_t setup_length);
  // NaN stands for a level not yet set.
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return setup_.warm_up(); }

 private:
  explicit TdRiskLevel(TdSetupWindow s) : setup_(std::move(s)) {}
  TdSetupWindow setup_;
  std::optional<core::Candle> previous_;
  double risk_low_ = 0.0;
  double risk_low_range_ = 0.0;
  double risk_high_ = 0.0;
  double risk_high_range_ = 0.0;
  std::optional<double> buy_risk_;
  std::optional<double> sell_risk_;
};

}  // namespace velmor::indicators
