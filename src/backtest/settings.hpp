#pragma once
// Trading settings of a strategy: sizing, costs with slippage, risk and
// execution. Plain values; a default-constructed record is the one a
// strategy gets when it leaves the key out (or gives an empty object).
#include <cstdint>
#include <optional>

namespace velmor::backtest {

struct Sizing {
  enum class Kind : std::uint8_t { FixedFraction, FixedQty, FixedCash, VolTarget, RiskPerTrade };
  Kind kind = Kind::FixedFraction;
  // The kind's number: fraction, qty, cash, target_vol or risk_pct.
  double value = 0.0;
  // Bars of closes that VolTarget measures volatility on; 0 for other kinds.
  std::uint32_t lookback = 0;
  friend bool operator==(const Sizing&, const Sizing&) = default;
};

struct Slippage {
  enum class Kind : std::uint8_t { FixedBps, Spread, VolumeImpact };
  Kind kind = Kind::FixedBps;
  // bps for FixedBps, coef for VolumeImpact, 0 for Spread.
  double value = 0.0;
  friend bool operator==(const Slippage&, const Slippage&) = default;
};

struct Costs {
  double maker_bps = 0.0;
  double taker_bps = 0.0;
  Slippage slippage{};
  bool funding = false;
  friend bool operator==(const Costs&, const Costs&) = default;
};

struct Risk {
  std::optional<double> stop_loss_pct;
  std::optional<double> take_profit_pct;
  std::optional<double> trailing_stop_pct;
  std::optional<double> max_leverage;
  std::optional<double> max_position_pct;
  bool liquidation = false;
  friend bool operator==(const Risk&, const Risk&) = default;
};

enum class OrderType : std::uint8_t { Market, Limit, Stop, StopLimit };
enum class FillTiming : std::uint8_t { NextOpen, Close };

struct Execution {
  OrderType order_type = OrderType::Market;
  FillTiming fill_timing = FillTiming::NextOpen;
  std::optional<double> limit_offset_pct;
  std::optional<double> stop_offset_pct;
  std::uint32_t latency_bars = 0;
  bool partial_fills = false;
  std::optional<double> max_participation;
  friend bool operator==(const Execution&, const Execution&) = default;
};

}  // namespace velmor::backtest
