#pragma once
// The backtest engine: one run of a strategy, built once, stepped once per
// candle, finished into a RunResult.
//
// Every rule reference is resolved to a value slot when the engine is
// built, so a step builds and looks up no strings; its buffers are reused
// from bar to bar.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/account.hpp"
#include "core/error.hpp"
#include "backtest/history.hpp"
#include "backtest/result.hpp"
#include "backtest/spec.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::backtest {

using IndicatorFactory = std::function<std::expected<std::unique_ptr<core::IndicatorAdapter>, core::BacktestError>(
    std::string_view type, std::span<const double> params)>;

// The bar's raw feed entries, none validated yet; null / none when absent.
struct BarFeeds {
  std::optional<double> reference;
  const core::DerivativesTick* derivs = nullptr;
  const core::OrderBook* book = nullptr;
  std::span<const core::TradePrint> trades;
  const core::CrossSection* section = nullptr;
};

enum class OrderSide : std::uint8_t { Long, Short };

struct PendingOrder {
  enum class Kind : std::uint8_t { None, Exit, Market, Limit, Stop, StopLimit };
  Kind kind = Kind::None;
  OrderSide side = OrderSide::Long;
  double price = 0.0;
  double limit_price = 0.0;
  std::uint32_t latency = 0;
};

class Engine {
 public:
  // Validates the strategy and builds its indicators in name order. The
  // strategy must outlive the engine.
  static std::expected<Engine, core::BacktestError> create(const StrategySpec& spec, double capital,
                                                           const IndicatorFactory& factory);
  // The same, with the indicator registry.
  static std::expected<Engine, core::BacktestError> create(const StrategySpec& spec, double capital);

  // Takes storage for a run of `bars` bars up front (never more history
  // than the window can hold); the equity curve is written into `equity`'s
  // storage (a curve of an earlier run, cleared).
  void reserve(std::size_t bars, std::vector<EquityPoint> equity = {});

  std::expected<void, core::BacktestError> step(const core::Candle& candle, const BarFeeds& feeds);

  // Closes an open position at the last close and computes the metrics.
  RunResult finish() &&;

  const Account& account() const { return account_; }
  const History& history() const { return history_; }
  const PendingOrder& pending() const { return pending_; }
  std::uint64_t warmup_bars() const { return warmup_bars_; }
  std::uint64_t history_capacity() const { return history_.capacity(); }
  const std::vector<EquityPoint>& equity() const { return equity_; }

 private:
  // Where one resolved reference takes its value from within a slot.
  struct OutputTarget {
    std::uint32_t ref_id = 0;
    std::string output;                 // output name to match
    std::size_t cached_index = 0;       // position found last time
    const char* cached_name = nullptr;  // that output's name pointer, to skip the byte compare
    std::size_t cached_count = 0;
    bool found = false;
  };
  struct Slot {
    std::string name;
    std::unique_ptr<core::IndicatorAdapter> adapter;
    std::vector<std::uint32_t> primary_refs;  // references equal to the name
    std::vector<OutputTarget> outputs;        // references "name.output"
  };
  struct FillContext {
    const core::Candle& candle;
    const core::OrderBook* book;
    std::uint64_t bar_index;
  };

  Engine(const StrategySpec& spec, double capital);

  void resolve_refs();
  void validate_feeds(const BarFeeds& feeds);
  std::expected<void, core::BacktestError> work_pending(const core::Candle& candle, std::uint64_t i);
  void update_indicators(const core::Candle& candle, const BarFeeds& feeds);
  void risk_exits(const core::Candle& candle);
  std::expected<void, core::BacktestError> signals(const core::Candle& candle, std::uint64_t i);
  bool holds(const Condition& rule, const RuleContext& ctx) const;

  std::expected<void, core::BacktestError> open_position(OrderSide side, bool maker, const FillContext& ctx,
                                                         double price);
  void exit_position(ExitReason reason, const FillContext& ctx, double price);

  const StrategySpec* spec_;
  std::vector<Slot> slots_;
  Account account_;
  History history_;
  std::vector<EquityPoint> equity_;
  PendingOrder pending_;
  std::optional<std::uint64_t> entry_bar_;
  bool has_bar_ = false;
  std::int64_t last_time_ = 0;
  double last_close_ = 0.0;
  double initial_capital_ = 0.0;
  double maker_fee_ = 0.0;
  double taker_fee_ = 0.0;
  std::uint64_t warmup_bars_ = 0;
  std::uint64_t bars_ = 0;
  double trailing_extreme_ = 0.0;

  // Per-bar buffers, reused.
  std::vector<SlotValue> bar_values_;
  std::vector<core::TradePrint> valid_trades_;
  core::CrossSection section_;
  std::optional<core::DerivativesTick> valid_derivs_;
  const core::OrderBook* valid_book_ = nullptr;
  const core::CrossSection* valid_section_ = nullptr;
};

}  // namespace velmor::backtest
