#pragma once
// Building a configured indicator from its type name and parameter list.
#include <expected>
#include <memory>
#include <span>
#include <string_view>

#include "backtest/error.hpp"
#include "core/indicator.hpp"

namespace velmor::registry {

std::expected<std::unique_ptr<core::IndicatorAdapter>, backtest::BacktestError> build_indicator(
    std::string_view type, std::span<const double> params);

}  // namespace velmor::registry
