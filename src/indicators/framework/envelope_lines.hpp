#pragma once
// The three lines every envelope publishes, upper first.
#include <array>
#include <span>
#include <string_view>

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 3> ENVELOPE_OUTPUTS = {"upper", "middle", "lower"};

// Fills the three lines and answers with the upper one.
inline double publish_envelope(double upper, double middle, double lower, std::span<double, 3> out) {
  out[0] = upper;
  out[1] = middle;
  out[2] = lower;
  return upper;
}

}  // namespace velmor::indicators
