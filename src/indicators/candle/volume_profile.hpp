#pragma once
// Studies of the last `period` candles' price bins: the window's range
// ("VolumeProfile" and "TpoProfile"), the heaviest and lightest non-empty
// volume bins ("HighLowVolumeNodes"), where the heaviest bin lies
// ("ProfileShape") and the bins touched by exactly one candle
// ("SinglePrints").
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

inline constexpr std::array<std::string_view, 2> PROFILE_RANGE_OUTPUTS = {"price_low", "price_high"};
inline constexpr std::array<std::string_view, 2> VOLUME_NODE_OUTPUTS = {"hvn", "lvn"};

// Period or bins 0, then the sizes.
std::expected<PriceProfile, core::IndicatorError> make_profile(std::uint64_t period, std::uint64_t bins);

// Also built for "VolumeProfile"; bins is checked but changes nothing.
class TpoProfile {
 public:
  static constexpr const auto& output_names = PROFILE_RANGE_OUTPUTS;
  static std::expected<TpoProfile, core::IndicatorError> create(std::uint64_t period, std::uint64_t bins);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return profile_.period(); }

 private:
  explicit TpoProfile(PriceProfile p) : profile_(std::move(p)) {}
  PriceProfile profile_;
};

class HighLowVolumeNodes {
 public:
  static constexpr const auto& output_names = VOLUME_NODE_OUTPUTS;
  static std::expected<HighLowVolumeNodes, core::IndicatorError> create(std::uint64_t period, std::uint64_t bins);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return profile_.period(); }

 private:
  explicit HighLowVolumeNodes(PriceProfile p) : profile_(std::move(p)) {}
  PriceProfile profile_;
};

// +1 when the heaviest volume bin lies in the top third, -1 in the bottom
// third, 0 between.
class ProfileShape {
 public:
  // Period 0, period above MAX_PERIOD, bins below 3, bins above MAX_PERIOD,
  // then the window x bins work.
  static std::expected<ProfileShape, core::IndicatorError> create(std::uint64_t period, std::uint64_t bins);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return profile_.period(); }

 private:
  explicit ProfileShape(PriceProfile p) : profile_(std::move(p)) {}
  PriceProfile profile_;
};

class SinglePrints {
 public:
  static std::expected<SinglePrints, core::IndicatorError> create(std::uint64_t period, std::uint64_t bins);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return profile_.period(); }
  const PriceProfile& profile() const noexcept { return profile_; }

 private:
  explicit SinglePrints(PriceProfile p) : profile_(std::move(p)) {}
  PriceProfile profile_;
};

}  // namespace velmor::indicators
