/*
 * Declares the KST indicator: rate periods r1 to r4 pair with average periods s1 to s4 by index,
 * and one signal period smooths their weighted sum.
 */
#pragma once
// Know Sure Thing: four smoothed rates of change of the close weighted 1 to
// 4, with a simple-average signal line.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class Kst {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"kst", "signal"};

  static std::expected<Kst, core::IndicatorError> create(std::uint64_t r1, std::uint64_t r2, std::uint64_t r3,
                                                         std::uint64_t r4, std::uint64_t s1, std::uint64_t s2,
                                                         std::uint64_t s3, std::uint64_t s4, std::uint64_t signal);

  // Fills out only on a bar that returns a value; otherwise out keeps what it held.
  std::optional<double> update(double c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return warm_up_; }

 private:
  // Private, so only create, after its checks, builds a Kst.
  Kst(const std::array<std::uint64_t, 9>& p);

  std::array<RingWindow, 4> closes_;
  std::array<Sma, 4> averages_;
  Sma signal_;
  // Fixed at construction from the nine periods.
  std::uint64_t warm_up_;
};

}  // namespace velmor::indicators
