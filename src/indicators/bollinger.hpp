#pragma once
// The Bollinger core: mean and population deviation of the last n inputs,
// kept as sums of deviations from a shift that is reset to the exact window
// mean every n inputs, so the running sums cannot drift far.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::indicators {

// The last n values with S1 = sum of (v - K) and S2 = sum of (v - K)^2 about
// a shift K: K is the first value pushed, then the exact window mean at each
// re-centring, which comes with every n-th push.
class ShiftedWindow {
 public:
  explicit ShiftedWindow(std::uint64_t n);  // n in [1, MAX_PERIOD]

  // x must be finite.
  void push(double x);

  bool full() const noexcept { return count_ == period_; }
  std::uint64_t period() const noexcept { return period_; }
  double shift() const noexcept { return shift_; }
  double s1() const noexcept { return s1_; }
  double s2() const noexcept { return s2_; }
  // K + S1 / n; meaningful once full.
  double mean() const noexcept;
  // S2 / n - (S1 / n)^2, or 0 when that is not positive (NaN included).
  double variance() const noexcept;
  std::size_t allocated() const noexcept { return ring_.capacity(); }

 private:
  void recentre();

  std::vector<double> ring_;  // grows to n values, then used as a ring
  std::uint64_t period_;
  std::uint64_t head_ = 0;  // next slot; the oldest one once full
  std::uint64_t count_ = 0;
  bool shift_set_ = false;
  double shift_ = 0.0;
  double s1_ = 0.0;
  double s2_ = 0.0;
  std::uint64_t since_recentre_ = 0;
  double divisor_;
};

struct BollingerValue {
  double upper = 0.0;
  double middle = 0.0;
  double lower = 0.0;
  double sd = 0.0;
  friend bool operator==(const BollingerValue&, const BollingerValue&) = default;
};

class BollingerBands {
 public:
  // n in [1, MAX_PERIOD] and k > 0, checked by the owner.
  BollingerBands(std::uint64_t n, double k);

  // Bands k population deviations around the mean of the last n finite
  // inputs; a non-finite input gives nothing and changes nothing.
  std::optional<BollingerValue> update(double x);

  std::uint64_t period() const noexcept { return window_.period(); }
  double multiplier() const noexcept { return multiplier_; }
  const ShiftedWindow& window() const noexcept { return window_; }

 private:
  ShiftedWindow window_;
  double multiplier_;
};

}  // namespace velmor::indicators
