/*
 * Implements the homodyne front end's step, the shared sine/cosine table and AdaptiveCycle's
 * rounding. step feeds the close through a chain of histories: a weighted smooth, a detrender,
 * in-phase and quadrature parts, and their transforms. Each history must fill before the next one
 * receives values, so the period first moves on the 22nd close. A homodyne product of the smoothed
 * phasor with its previous value gives a phase angle. From that angle comes a period estimate,
 * which is limited and then averaged twice.
 */
#include "indicators/close/hilbert_transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {

constexpr double kA = 0.0962;
constexpr double kB = 0.5769;

// The four-tap Hilbert transform of a newest-first history.
double transform(const History<7>& h, double adj) {
  // Uses taps at lags 0, 2, 4 and 6 with antisymmetric weights, scaled by adj.
  return ((((h[2] * kB) + (h[0] * kA)) - (h[4] * kB)) - (h[6] * kA)) * adj;
}

struct DftTable {
  std::vector<std::array<double, 2>> pairs;  // rows 0..50, one after another
  std::array<std::size_t, 52> start{};
};

DftTable build_dft_table() {
  DftTable t;
  for (std::size_t k = 0; k <= 50; ++k) {
    // start[k] is where row k begins. Row k holds k pairs, so row 0 is empty, and start[51] closes
    // row 50.
    t.start[k] = t.pairs.size();
    for (std::size_t j = 0; j < k; ++j) {
      // t = 2 pi j / k; for example, k = 4 gives angles 0, pi/2, pi and 3 pi/2.
      const double a = ((2.0 * static_cast<double>(j)) * 3.141592653589793) / static_cast<double>(k);
      t.pairs.push_back({std::sin(a), std::cos(a)});
    }
  }
  t.start[51] = t.pairs.size();
  return t;
}

}  // namespace

std::span<const std::array<double, 2>> dft_table_row(std::size_t k) {
  // A function-local static: built once, and first uses from several
  // threads wait for that one build.
  static const DftTable table = build_dft_table();
  // A row past 50 would index past start, so the process reports it and aborts.
  if (k > 50) {
    std::fputs("dft_table_row: row beyond the table\n", stderr);
    std::abort();
  }
  return std::span(table.pairs).subspan(table.start[k], table.start[k + 1] - table.start[k]);
}

template <bool LongSmooth>
bool HilbertFrontEnd<LongSmooth>::step(double x) {
  ++count_;
  prices_.push(x);
  // count_ rises before any early return, so it counts every close.
  if (!prices_.full()) return false;
  const double p1 = prices_[1];
  const double p2 = prices_[2];
  const double p3 = prices_[3];
  // The weights are 4, 3, 2, 1 over 10, newest heaviest. Closes 1, 2, 3, 4 (4 newest) give (16 + 9
  // + 4 + 1) / 10 = 3.
  const double smooth = (((p2 + p2) + ((p1 * 3.0) + (x * 4.0))) + p3) / 10.0;
  smooths_.push(smooth);
  if constexpr (LongSmooth) long_smooths_.push(smooth);
  if (!smooths_.full()) return false;

  // adj uses the previous period, limited to 6..50. The initial period of 0 becomes 6, which gives
  // adj = 0.99.
  const double adj = (std::min(std::max(period_, 6.0), 50.0) * 0.075) + 0.54;
  detrenders_.push(transform(smooths_, adj));
  if (!detrenders_.full()) return false;

  const double q1 = transform(detrenders_, adj);
  const double i1 = detrenders_[3];
  quadratures_.push(q1);
  in_phases_.push(i1);
  if (!quadratures_.full() || !in_phases_.full()) return false;

  const double ji = transform(in_phases_, adj);
  const double jq = transform(quadratures_, adj);
  const double i2p = i2_;
  const double q2p = q2_;
  // Both parts take an exponential average with weight 0.2.
  i2_ = (i2p * 0.8) + ((i1 - jq) * 0.2);
  q2_ = (q2p * 0.8) + ((q1 + ji) * 0.2);
  // These are the real and imaginary parts of the current phasor times the conjugate of the
  // previous one.
  const double re = (i2_ * i2p) + (q2_ * q2p);
  const double im = (i2_ * q2p) - (q2_ * i2p);
  re_ = (re_ * 0.8) + (re * 0.2);
  im_ = (im_ * 0.8) + (im * 0.2);

  double c = period_;
  // If either part is near zero, the previous period is kept.
  if (std::fabs(re_) > core::EPS && std::fabs(im_) > core::EPS) c = 6.283185307179586 / std::atan2(im_, re_);
  c = std::min(c, 1.5 * period_);
  c = std::max(c, 0.67 * period_);
  // The change is held within 0.67 to 1.5 times the previous period, then within 6..50. From
  // period 0 the first estimate becomes 6, so the period becomes 1.2.
  c = std::min(50.0, std::max(6.0, c));
  period_ = (period_ * 0.8) + (c * 0.2);
  smooth_period_ = (0.67 * smooth_period_) + (period_ * 0.33);
  return true;
}

template class HilbertFrontEnd<false>;
template class HilbertFrontEnd<true>;

std::optional<double> AdaptiveCycle::update(double x) {
  const auto p = cycle_.update(x);
  if (!p) return std::nullopt;
  // For example, a period of 17.3 halves to 8.65 and rounds to 9; results are held within 3..25.
  return std::min(25.0, std::max(3.0, std::round(*p * 0.5)));
}

}  // namespace velmor::indicators
