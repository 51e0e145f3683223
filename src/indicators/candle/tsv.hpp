#pragma once
// "Tsv": the rolling sum of volume times the close's change over the last
// n changes. Its state is the seed state FisherTransform builds.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/seed_state.hpp"

namespace velmor::indicators {

class Tsv {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<Tsv, core::IndicatorError> create(std::uint64_t n) {
    auto s = SeedState::create(n);
    if (!s) return std::unexpected(s.error());
    return Tsv(std::move(*s));
  }

  std::optional<double> update(const core::Candle& c) {
    if (!s_.last) {
      s_.last = c.close;
      return std::nullopt;
    }
    const double flow = c.volume * (c.close - *s_.last);
    s_.last = c.close;
    if (s_.size() == s_.period) s_.sum -= s_.at(0);
    s_.push(flow);
    s_.sum += flow;
    // Only ever added to and subtracted from: one overflowing flow must
    // not poison the rest of the run.
    if (flow_due_(s_.sum, s_.period)) s_.sum = s_.resummed();
    if (s_.size() < s_.period) return std::nullopt;
    return s_.sum;
  }

  // The first valid candle only primes.
  std::uint64_t warm_up() const noexcept { return core::sat_add(s_.period, 1); }
  const SeedState& state() const noexcept { return s_; }

 private:
  explicit Tsv(SeedState s) : s_(std::move(s)) {}

  SeedState s_;  // last: the previous close; window: the flows
  RecountDue flow_due_;
};

}  // namespace velmor::indicators
