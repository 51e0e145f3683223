#pragma once
// The four parameter readers and the mapping of construction errors. Every
// failure is the invalid-parameters error of the type being built.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/error.hpp"
#include "core/indicator.hpp"

namespace velmor::registry {

// Any finite number, unchanged (negative zero stays).
std::expected<double, core::BacktestError> param_f64(std::span<const double> params, std::size_t index,
                                                         std::string_view type);
// A positive whole number (within EPS), truncated and saturated to 64 bits;
// a positive value not above EPS reads as 0.
std::expected<std::uint64_t, core::BacktestError> param_positive_int(std::span<const double> params,
                                                                         std::size_t index, std::string_view type);
std::expected<std::int32_t, core::BacktestError> param_i32(std::span<const double> params, std::size_t index,
                                                               std::string_view type);
std::expected<std::uint32_t, core::BacktestError> param_u32(std::span<const double> params, std::size_t index,
                                                                std::string_view type);

// The state unchanged, or the error's display text under the type's name.
template <class State>
std::expected<State, core::BacktestError> wrap_ctor_error(std::string_view type,
                                                              std::expected<State, core::IndicatorError> outcome) {
  if (outcome) return std::move(*outcome);
  return std::unexpected(core::BacktestError::invalid_params(std::string(type), outcome.error().display()));
}

}  // namespace velmor::registry
