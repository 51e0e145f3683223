#pragma once
// Harmonic patterns on swing points: the XABCD patterns "Gartley", "Bat",
// "Butterfly", "Crab", "Shark" and "Cypher", the four-point "Abcd" and the
// seven-point "ThreeDrives". Each checks leg ratios against closed windows.
#include <cstddef>
#include <span>

#include "indicators/patterns/swing_patterns.hpp"

namespace velmor::indicators {

namespace harmonic {

// The XABCD ratio windows: r1 = BA/AX, r2 = CB/BA, r3 = DC/CB, r4 = DA/AX.
struct Window {
  double lo, hi;
};
struct XabcdWindows {
  Window r1, r2, r3, r4;
};

double xabcd(std::span<const SwingPoint, 5> p, const XabcdWindows& w);

inline constexpr XabcdWindows kGartley{{0.55, 0.7}, {0.382, 0.886}, {1.13, 1.618}, {0.74, 0.84}};
inline constexpr XabcdWindows kBat{{0.382, 0.5}, {0.382, 0.886}, {1.618, 2.618}, {0.84, 0.93}};
inline constexpr XabcdWindows kButterfly{{0.74, 0.84}, {0.382, 0.886}, {1.618, 2.618}, {1.27, 1.618}};
inline constexpr XabcdWindows kCrab{{0.382, 0.618}, {0.382, 0.886}, {2.24, 3.618}, {1.55, 1.65}};
inline constexpr XabcdWindows kShark{{1.13, 1.618}, {1.618, 2.24}, {0.382, 0.886}, {0.886, 1.13}};

template <const XabcdWindows& W>
double xabcd_with(std::span<const SwingPoint, 5> p) {
  return xabcd(p, W);
}

double cypher(std::span<const SwingPoint, 5> p);
double abcd(std::span<const SwingPoint, 4> p);
double three_drives(std::span<const SwingPoint, 7> p);

}  // namespace harmonic

using Gartley = SwingPattern<5, &harmonic::xabcd_with<harmonic::kGartley>>;
using Bat = SwingPattern<5, &harmonic::xabcd_with<harmonic::kBat>>;
using Butterfly = SwingPattern<5, &harmonic::xabcd_with<harmonic::kButterfly>>;
using Crab = SwingPattern<5, &harmonic::xabcd_with<harmonic::kCrab>>;
using Shark = SwingPattern<5, &harmonic::xabcd_with<harmonic::kShark>>;
using Cypher = SwingPattern<5, &harmonic::cypher>;
using Abcd = SwingPattern<4, &harmonic::abcd>;
using ThreeDrives = SwingPattern<7, &harmonic::three_drives>;

}  // namespace velmor::indicators
