/*
 * Declares the chart-pattern rules that SwingPattern turns into indicators. Each rule struct names
 * how many recent swing points it reads and gives a static test over exactly that many. Point
 * prices are compared by near at a 3 % relative tolerance.
 */
#pragma once
// Chart patterns on swing points: "DoubleTopBottom", "TripleTopBottom",
// "HeadAndShoulders", "CupAndHandle", "FlagPennant", "Wedge", "Triangle",
// "RectangleRange". Point prices are compared with a 3 % tolerance.
#include <cstddef>
#include <span>

#include "indicators/swing_patterns.hpp"

namespace velmor::indicators {

namespace chart {

// 0.03 is the 3 % relative tolerance passed to swing_equal.
inline constexpr double kTolerance = 0.03;
inline bool near(double a, double b) { return swing_equal(a, b, kTolerance); }

struct DoubleTopBottom {
  // points fixes the span extent that test takes, so SwingPattern must hand over exactly this many
  // points.
  static constexpr std::size_t points = 3;
  // A fixed-extent span does not convert implicitly from a span of another size.
  static double test(std::span<const SwingPoint, points> p);
};
struct TripleTopBottom {
  static constexpr std::size_t points = 5;
  static double test(std::span<const SwingPoint, points> p);
};
struct HeadAndShoulders {
  static constexpr std::size_t points = 5;
  static double test(std::span<const SwingPoint, points> p);
};
struct CupAndHandle {
  static constexpr std::size_t points = 4;
  static double test(std::span<const SwingPoint, points> p);
};
struct FlagPennant {
  static constexpr std::size_t points = 3;
  static double test(std::span<const SwingPoint, points> p);
};
struct Wedge {
  static constexpr std::size_t points = 4;
  static double test(std::span<const SwingPoint, points> p);
};
struct Triangle {
  static constexpr std::size_t points = 4;
  static double test(std::span<const SwingPoint, points> p);
};
struct RectangleRange {
  static constexpr std::size_t points = 4;
  static double test(std::span<const SwingPoint, points> p);
};

}  // namespace chart

using DoubleTopBottom = SwingPattern<chart::DoubleTopBottom>;
using TripleTopBottom = SwingPattern<chart::TripleTopBottom>;
using HeadAndShoulders = SwingPattern<chart::HeadAndShoulders>;
using CupAndHandle = SwingPattern<chart::CupAndHandle>;
using FlagPennant = SwingPattern<chart::FlagPennant>;
using Wedge = SwingPattern<chart::Wedge>;
using Triangle = SwingPattern<chart::Triangle>;
using RectangleRange = SwingPattern<chart::RectangleRange>;

}  // namespace velmor::indicators
