#pragma once
// Checks of a read strategy that its readers cannot make: rule references,
// version, settings that need each other, declared feeds. Pure; the first
// failure is returned.
#include <expected>

#include "backtest/error.hpp"
#include "backtest/spec.hpp"

namespace velmor::backtest {

std::expected<void, BacktestError> validate(const StrategySpec& spec);

}  // namespace velmor::backtest
