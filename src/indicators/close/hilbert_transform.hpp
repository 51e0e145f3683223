#pragma once
// The Hilbert-transform front end (homodyne discriminator) that measures
// the dominant cycle period of the close, and the studies that report it:
// the smoothed period itself and half of it as a whole length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <type_traits>

#include "core/indicator.hpp"

namespace velmor::indicators {

// The last M values, newest first: index k is the value k inserts ago.
template <std::size_t M>
class History {
 public:
  void push(double x) {
    head_ = head_ + 1 == M ? 0 : head_ + 1;
    v_[head_] = x;
    if (size_ < M) ++size_;
  }
  double operator[](std::size_t k) const { return v_[head_ >= k ? head_ - k : head_ + M - k]; }
  std::size_t size() const noexcept { return size_; }
  bool full() const noexcept { return size_ == M; }

 private:
  std::array<double, M> v_{};
  std::size_t head_ = M - 1;
  std::size_t size_ = 0;
};

// The front end's state. With LongSmooth it also keeps the last 50
// smoothed prices for the phase studies.
template <bool LongSmooth>
class HilbertFrontEnd {
 public:
  // Counts the close and advances; true once every history is full (from
  // the 22nd close on), when the period has been updated.
  bool step(double x);

  std::uint64_t count() const noexcept { return count_; }
  double period() const noexcept { return period_; }
  double smooth_period() const noexcept { return smooth_period_; }
  // This bar's smoothed price; meaningful from the 4th close on.
  double smooth() const noexcept { return smooths_[0]; }
  // True from the 4th close until the smoothed prices fill their history.
  bool filling_smooths() const noexcept { return prices_.full() && !smooths_.full(); }
  // This bar's in-phase and quadrature components; meaningful once step has
  // returned true.
  double in_phase() const noexcept { return in_phases_[0]; }
  double quadrature() const noexcept { return quadratures_[0]; }
  const History<50>& long_smooths() const noexcept
    requires LongSmooth
  {
    return long_smooths_;
  }

 private:
  struct Empty {};

  History<4> prices_;
  History<7> smooths_;
  History<7> detrenders_;
  History<7> quadratures_;
  History<7> in_phases_;
  [[no_unique_address]] std::conditional_t<LongSmooth, History<50>, Empty> long_smooths_;
  double i2_ = 0.0;
  double q2_ = 0.0;
  double re_ = 0.0;
  double im_ = 0.0;
  double period_ = 0.0;
  double smooth_period_ = 0.0;
  std::uint64_t count_ = 0;
};

extern template class HilbertFrontEnd<false>;
extern template class HilbertFrontEnd<true>;

// Row k (0..50) of the process-wide table: k pairs (sin t, cos t) with
// t = 2 pi j / k. Built once, on first use, safely from any thread.
std::span<const std::array<double, 2>> dft_table_row(std::size_t k);

class HilbertDominantCycle {
 public:
  static std::expected<HilbertDominantCycle, core::IndicatorError> create() { return HilbertDominantCycle(); }
  // The smoothed dominant cycle period, from the 50th close on.
  std::optional<double> update(double x) {
    if (!front_.step(x) || front_.count() < 50) return std::nullopt;
    return front_.smooth_period();
  }
  std::uint64_t warm_up() const noexcept { return 50; }
  const HilbertFrontEnd<false>& front_end() const noexcept { return front_; }

 private:
  HilbertFrontEnd<false> front_;
};

// Half the dominant cycle period, rounded, held within 3 to 25.
class AdaptiveCycle {
 public:
  static std::expected<AdaptiveCycle, core::IndicatorError> create() { return AdaptiveCycle(); }
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 50; }

 private:
  HilbertDominantCycle cycle_;
};

}  // namespace velmor::indicators
