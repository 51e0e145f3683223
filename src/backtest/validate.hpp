#pragma once
// Checks of a read strategy that its readers cannot make: rule references,
// version, settings that need each other, declared feeds. Pure; the first
// failure is returned.
#include <expected>
#include <optional>
#include <string_view>

#include "core/error.hpp"
#include "backtest/data_kind.hpp"
#include "backtest/spec.hpp"

namespace velmor::backtest {

std::expected<void, core::BacktestError> validate(const StrategySpec& spec);

// The kind of data a type name (exact bytes) consumes; none for the aliases
// and any other text.
std::optional<DataKind> indicator_input_kind(std::string_view type);

}  // namespace velmor::backtest
