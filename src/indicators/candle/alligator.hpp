#pragma once
// Williams' Alligator: three smoothed averages of the median price (jaw,
// teeth, lips), not displaced forward; the Gator oscillator publishes the
// distances between them from the same core.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/close/averages.hpp"

namespace velmor::indicators {

class AlligatorCore {
 public:
  // Any period 0 first, then jaw, teeth and lips above MAX_PERIOD in turn.
  static std::expected<AlligatorCore, core::IndicatorError> create(std::uint64_t jaw, std::uint64_t teeth,
                                                                   std::uint64_t lips);

  // (jaw, teeth, lips) once all three are seeded; all three step every time.
  std::optional<std::array<double, 3>> update(double high, double low);
  std::uint64_t warm_up() const noexcept;

 private:
  AlligatorCore(Smma jaw, Smma teeth, Smma lips) : lines_{std::move(jaw), std::move(teeth), std::move(lips)} {}

  std::array<Smma, 3> lines_;
};

class Alligator {
 public:
  static constexpr std::array<std::string_view, 3> output_names = {"jaw", "teeth", "lips"};
  static std::expected<Alligator, core::IndicatorError> create(std::uint64_t jaw, std::uint64_t teeth,
                                                               std::uint64_t lips) {
    auto core = AlligatorCore::create(jaw, teeth, lips);
    if (!core) return std::unexpected(core.error());
    return Alligator(std::move(*core));
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 3> out) {
    const auto lines = core_.update(c.high, c.low);
    if (!lines) return std::nullopt;
    out[0] = (*lines)[0];
    out[1] = (*lines)[1];
    out[2] = (*lines)[2];
    return out[0];
  }
  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }

 private:
  explicit Alligator(AlligatorCore c) : core_(std::move(c)) {}
  AlligatorCore core_;
};

class GatorOscillator {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"upper", "lower"};
  static std::expected<GatorOscillator, core::IndicatorError> create(std::uint64_t jaw, std::uint64_t teeth,
                                                                     std::uint64_t lips) {
    auto core = AlligatorCore::create(jaw, teeth, lips);
    if (!core) return std::unexpected(core.error());
    return GatorOscillator(std::move(*core));
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }

 private:
  explicit GatorOscillator(AlligatorCore c) : core_(std::move(c)) {}
  AlligatorCore core_;
};

}  // namespace velmor::indicators
