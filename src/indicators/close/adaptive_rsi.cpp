/*
 * Steps the relative-strength oscillators declared alongside. AdaptiveRsi keeps windows of closes
 * and absolute changes with a running sum. It seeds its average gain and loss with simple means,
 * then smooths them with an efficiency-ratio constant. Rsx runs the change and its magnitude
 * through two identical filter cascades and rescales their ratio. DynamicMomentumIndex feeds each
 * close to a 5-close deviation and an average of that deviation to choose how many of its last 30
 * changes to sum. Each update returns nothing for non-finite input, and the first usable close
 * only records a previous value.
 */
#include "indicators/close/adaptive_rsi.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {
// Bounds of the adaptive constant before squaring: 2/31, 2/3 - 2/31, and
// (2/31)^2 for a window that never moved.
constexpr double kSlow = 0.06451612903225806;
constexpr double kFastMinusSlow = 0.6021505376344085;
constexpr double kSlowSquared = 0.004162330905306971;
}  // namespace

std::optional<double> AdaptiveRsi::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!prev_) {
    prev_ = x;
    closes_.push(x);
    return std::nullopt;
  }
  const double c = x - *prev_;
  prev_ = x;
  closes_.push(x);
  const double a = std::fabs(c);
  // push returns the change it evicts, so the running sum drops that change before adding the new
  // one.
  if (const auto old = changes_.push(a)) abs_sum_ = abs_sum_ - *old;
  abs_sum_ = a + abs_sum_;
  if (abs_due_(abs_sum_, changes_.capacity())) {
    // One overflowing change must not poison the sum once it has left.
    double s = 0.0;
    changes_.for_each([&](double v) { s = v + s; });
    abs_sum_ = s;
  }
  const double gain = change_gain(c);
  const double loss = change_loss(c);
  if (avg_gain_ && avg_loss_) {
    double sc;
    if (abs_sum_ == 0.0) {
      sc = kSlowSquared;
    } else {
      // closes_ holds n + 1 closes, so its oldest is n changes back, matching the n changes in
      // abs_sum_. The clamp keeps a drifted running sum from pushing er outside [0, 1].
      double er = std::fabs(x - closes_.oldest()) / abs_sum_;
      if (er < 0.0) er = 0.0;
      if (er > 1.0) er = 1.0;
      sc = er * kFastMinusSlow + kSlow;
      sc = sc * sc;
    }
    avg_gain_ = (gain - *avg_gain_) * sc + *avg_gain_;
    avg_loss_ = (loss - *avg_loss_) * sc + *avg_loss_;
  } else {
    seed_gain_ = gain + seed_gain_;
    seed_loss_ = loss + seed_loss_;
    ++seed_count_;
    // The first n changes are summed, and their means become the seeds; the first value comes out
    // on that same bar.
    if (seed_count_ < n_) return std::nullopt;
    const double count = static_cast<double>(seed_count_);
    avg_gain_ = seed_gain_ / count;
    avg_loss_ = seed_loss_ / count;
  }
  last_ = gain_share(*avg_gain_, *avg_loss_);
  return last_;
}

double Rsx::cascade(std::array<double, 6>& f, double u) const {
  const double a = alpha_;
  const double b = beta_;
  // Each of three stages runs two exponential filters in series. It feeds 1.5 times the first
  // minus 0.5 times the second into the next stage.
  for (std::size_t s = 0; s < 6; s += 2) {
    f[s] = u * a + f[s] * b;
    f[s + 1] = f[s + 1] * b + a * f[s];
    u = f[s] * 1.5 - f[s + 1] * 0.5;
  }
  return u;
}

std::optional<double> Rsx::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!has_prev_) {
    prev_ = x;
    has_prev_ = true;
    return std::nullopt;
  }
  const double d = x - prev_;
  prev_ = x;
  const double v = cascade(f_, d);
  const double w = cascade(g_, std::fabs(d));
  // With no magnitude the value is the neutral 50; otherwise v/w is mapped from about -1..1 to
  // 0..100 and clamped.
  double value = w > 0.0 ? (v / w + 1.0) * 50.0 : 50.0;
  if (value < 0.0) value = 0.0;
  if (value > 100.0) value = 100.0;
  // changes_ stops at p0, so it never overflows, and output begins once p0 changes have passed.
  if (changes_ < p0_) ++changes_;
  if (changes_ < p0_) return std::nullopt;
  return value;
}

std::expected<DynamicMomentumIndex, core::IndicatorError> DynamicMomentumIndex::create(std::uint64_t p0) {
  if (auto ok = check_period(p0); !ok) return std::unexpected(ok.error());
  auto sd = StdDev::create(5);
  if (!sd) return std::unexpected(sd.error());
  return DynamicMomentumIndex(std::move(*sd), static_cast<double>(p0));
}

std::uint64_t DynamicMomentumIndex::look_back_for(double base, double sd, double average) {
  // A zero, negative or NaN deviation or average falls back to the full 30 changes.
  if (!(sd > 0.0) || !(average > 0.0)) return kChanges;
  // With base 14, sd 2 and average 1, the ratio is 2 and the look-back is 7; results are clamped
  // to 5..30.
  const double r = std::round(base / (sd / average));
  std::uint64_t l = core::saturating_cast<std::uint64_t>(r);
  if (l < 5) l = 5;
  if (l > kChanges) l = kChanges;
  return l;
}

std::optional<double> DynamicMomentumIndex::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (const auto sd = sd_.update(x)) {
    latest_sd_ = *sd;
    latest_average_ = average_ring_.update(*sd);
  }
  if (prev_) changes_.push(x - *prev_);
  prev_ = x;
  // Output needs a deviation, its average and a full window of 30 changes.
  if (!latest_sd_ || !changes_.full() || !latest_average_) return std::nullopt;
  const std::uint64_t l = look_back_for(base_, *latest_sd_, *latest_average_);
  look_back_ = l;
  double up = 0.0;
  double down = 0.0;
  // Sums the entries at indices 30 - l through 29, splitting them into positive and negative
  // moves.
  for (std::size_t i = static_cast<std::size_t>(kChanges - l); i < kChanges; ++i) {
    const double c = changes_.at(i);
    if (c > 0.0) up = up + c;
    else if (c < 0.0) down = down + -c;
  }
  const double total = down + up;
  last_ = total == 0.0 ? 50.0 : up / total * 100.0;
  return last_;
}

}  // namespace velmor::indicators
