#pragma once
// Sizing, caps, slippage and the feed filters: the arithmetic that turns a
// decision into a fill.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "core/error.hpp"
#include "backtest/history.hpp"
#include "backtest/settings.hpp"
#include "core/records.hpp"

namespace velmor::backtest {

// Slippage fraction of a fill of size q on a bar; `book` is the bar's
// validated order book or null.
double slippage_fraction(const Slippage& s, const core::Candle& candle, const core::OrderBook* book, double q);

// Realised volatility of the closes of the last `lookback` bars of the
// window; none when it cannot be measured or is zero.
std::optional<double> realised_volatility(const History& window, std::uint32_t lookback);

// Size for a fill price f > 0 with cash > 0, before caps; none for no size.
std::expected<std::optional<double>, core::BacktestError> entry_size(const Sizing& sizing, const Risk& risk,
                                                                     double cash, double f, const History& window);

// Caps a size so that its notional stays within the risk limits.
double apply_caps(const Risk& risk, double cash, double z, double f);

// The valid trade prints of a bar, in order; failing prints are skipped.
void collect_valid_trades(std::span<const core::TradePrint> in, std::vector<core::TradePrint>& out);

}  // namespace velmor::backtest
