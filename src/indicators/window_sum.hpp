#pragma once
// Sums of a window's values, oldest first from -0.0: the re-summation of a
// running sum, and the way back for a sum that is only ever added to and
// subtracted from once one huge term has made it non-finite.
#include <cmath>

namespace velmor::indicators {

struct Identity {
  template <class T>
  double operator()(const T& v) const {
    return v;
  }
};

// w is any window with for_each over its values, oldest first.
// Two values that enter and leave a window together, and their projections.
struct SumPair {
  double first;
  double second;
};
struct First {
  double operator()(const SumPair& p) const { return p.first; }
};
struct Second {
  double operator()(const SumPair& p) const { return p.second; }
};

template <class Window, class Proj = Identity>
double window_sum(const Window& w, Proj proj = {}) {
  double s = -0.0;
  w.for_each([&](const auto& v) { s += proj(v); });
  return s;
}

// A running sum that became non-finite is taken again from the window on
// every update until it is finite again: values come back once the
// offending term has left.
template <class Window, class Proj = Identity>
void recover_sum(double& sum, const Window& w, Proj proj = {}) {
  if (!std::isfinite(sum)) sum = window_sum(w, proj);
}

}  // namespace velmor::indicators
