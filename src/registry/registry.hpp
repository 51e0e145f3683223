#pragma once
// Building a configured indicator from its type name and parameter list.
#include <expected>
#include <memory>
#include <span>
#include <string_view>

#include "core/error.hpp"
#include "core/indicator.hpp"

namespace velmor::registry {

std::expected<std::unique_ptr<core::IndicatorAdapter>, core::BacktestError> build_indicator(
    std::string_view type, std::span<const double> params);

}  // namespace velmor::registry
