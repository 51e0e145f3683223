#pragma once
// "ValueArea" and "CompositeProfile": the point of control and value area
// of the last `period` candles' volume at price. They differ in the error
// kind a bad fraction raises and in which price of a bin bounds the area
// (outer edges, or centres).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/price_profile.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 3> VALUE_AREA_OUTPUTS = {"poc", "vah", "val"};

enum class AreaBounds : std::uint8_t { Edges, Centres };

template <AreaBounds Bounds>
class BasicValueArea {
 public:
  static constexpr const auto& output_names = VALUE_AREA_OUTPUTS;
  // Period or bins 0, then the fraction outside (0, 1], then the sizes.
  static std::expected<BasicValueArea, core::IndicatorError> create(std::uint64_t period, std::uint64_t bins,
                                                                     double value_area_pct);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return profile_.period(); }
  const PriceProfile& profile() const noexcept { return profile_; }

 private:
  BasicValueArea(std::uint64_t period, std::uint64_t bins, double pct) : profile_(period, bins), pct_(pct) {}
  PriceProfile profile_;
  double pct_;
};

using ValueArea = BasicValueArea<AreaBounds::Edges>;
using CompositeProfile = BasicValueArea<AreaBounds::Centres>;

extern template class BasicValueArea<AreaBounds::Edges>;
extern template class BasicValueArea<AreaBounds::Centres>;

}  // namespace velmor::indicators
