#pragma once
// Floor-trader pivot levels of the bar just received, for the bar that
// follows it. Parameterless; no memory between bars. Every formula keeps
// its own order of operations: a + a is not 2 a, and divisions by 3, 6 and
// 12 are true divisions.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 5> WOODIE_OUTPUTS = {"pp", "r1", "r2", "s1", "s2"};
inline constexpr std::array<std::string_view, 7> SEVEN_PIVOT_OUTPUTS = {"pp", "r1", "r2", "r3", "s1", "s2", "s3"};
inline constexpr std::array<std::string_view, 9> CAMARILLA_OUTPUTS = {"pp", "r1", "r2", "r3", "r4",
                                                                      "s1", "s2", "s3", "s4"};
inline constexpr std::array<std::string_view, 3> DEMARK_OUTPUTS = {"pp", "r1", "s1"};
inline constexpr std::array<std::string_view, 3> CPR_OUTPUTS = {"pivot", "tc", "bc"};
inline constexpr std::array<std::string_view, 2> TD_RANGE_OUTPUTS = {"high", "low"};

// The shape every pivot type shares: built from nothing, a value on every
// checked candle.
template <class T>
struct PivotType {
  static std::expected<T, core::IndicatorError> create() { return T{}; }
  std::uint64_t warm_up() const noexcept { return 1; }
};

struct WoodiePivots : PivotType<WoodiePivots> {
  static constexpr const auto& output_names = WOODIE_OUTPUTS;
  std::optional<double> update(const core::Candle& c, std::span<double, 5> out) const;
};

struct ClassicPivots : PivotType<ClassicPivots> {
  static constexpr const auto& output_names = SEVEN_PIVOT_OUTPUTS;
  std::optional<double> update(const core::Candle& c, std::span<double, 7> out) const;
};

struct FibonacciPivots : PivotType<FibonacciPivots> {
  static constexpr const auto& output_names = SEVEN_PIVOT_OUTPUTS;
  std::optional<double> update(const core::Candle& c, std::span<double, 7> out) const;
};

struct Camarilla : PivotType<Camarilla> {
  static constexpr const auto& output_names = CAMARILLA_OUTPUTS;
  std::optional<double> update(const core::Candle& c, std::span<double, 9> out) const;
};

struct DemarkPivots : PivotType<DemarkPivots> {
  static constexpr const auto& output_names = DEMARK_OUTPUTS;
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out) const;
};

struct CentralPivotRange : PivotType<CentralPivotRange> {
  static constexpr const auto& output_names = CPR_OUTPUTS;
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out) const;
};

// DeMark's projected high and low of the next bar: DemarkPivots' r1 and s1.
struct TdRangeProjection : PivotType<TdRangeProjection> {
  static constexpr const auto& output_names = TD_RANGE_OUTPUTS;
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) const;
};

}  // namespace velmor::indicators
