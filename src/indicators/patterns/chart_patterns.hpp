/*
 * Declares the chart-pattern judges and binds each to SwingPattern with the point count its span
 * takes; near compares two prices through swing_equal at the 3 % tolerance.
 */
#pragma once
// Chart patterns on swing points: "DoubleTopBottom", "TripleTopBottom",
// "HeadAndShoulders", "CupAndHandle", "FlagPennant", "Wedge", "Triangle",
// "RectangleRange". Point prices are compared with a 3 % tolerance.
#include <cstddef>
#include <span>

#include "indicators/patterns/swing_patterns.hpp"

namespace velmor::indicators {

namespace chart {

// The tolerance near hands to swing_equal.
inline constexpr double kTolerance = 0.03;
inline bool near(double a, double b) { return swing_equal(a, b, kTolerance); }

// Each judge reads its points earliest first and returns 1.0, -1.0 or 0.0, or the value
// side_of_last gives for the final point.
double double_top_bottom(std::span<const SwingPoint, 3> p);
double triple_top_bottom(std::span<const SwingPoint, 5> p);
double head_and_shoulders(std::span<const SwingPoint, 5> p);
double cup_and_handle(std::span<const SwingPoint, 4> p);
double flag_pennant(std::span<const SwingPoint, 3> p);
double wedge(std::span<const SwingPoint, 4> p);
double triangle(std::span<const SwingPoint, 4> p);
double rectangle_range(std::span<const SwingPoint, 4> p);

}  // namespace chart

using DoubleTopBottom = SwingPattern<3, &chart::double_top_bottom>;
using TripleTopBottom = SwingPattern<5, &chart::triple_top_bottom>;
using HeadAndShoulders = SwingPattern<5, &chart::head_and_shoulders>;
using CupAndHandle = SwingPattern<4, &chart::cup_and_handle>;
using FlagPennant = SwingPattern<3, &chart::flag_pennant>;
using Wedge = SwingPattern<4, &chart::wedge>;
using Triangle = SwingPattern<4, &chart::triangle>;
using RectangleRange = SwingPattern<4, &chart::rectangle_range>;

}  // namespace velmor::indicators
