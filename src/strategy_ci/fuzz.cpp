/*
 * Perturbs candle lists with a seeded 128-bit PCG generator and runs a strategy's property checks
 * over each perturbed list. FuzzRng expands a 64-bit seed into a state and an odd increment, then
 * serves integer, unit and symmetric draws. The three perturb functions consume those draws in a
 * fixed order per candle. run_fuzz shares one generator across all runs of a plan. Each run
 * rewrites buffers.perturbed from the original candles, backtests it, and records a FuzzFailure
 * for each failed check.
 */
#include "strategy_ci/fuzz.hpp"

#include <bit>
#include <cmath>
#include <utility>

#include "core/numeric.hpp"
#include "json/writer.hpp"
#include "strategy_ci/property_check.hpp"
#include "strategy_ci/runner.hpp"

namespace velmor::strategy_ci {
namespace {

using U128 = FuzzRng::U128;

// The 128-bit PCG default multiplier.
constexpr U128 MULTIPLIER = (static_cast<U128>(0x2360ED051FC65DA4ULL) << 64) | 0x4385DF649FCCF645ULL;

// Counts are reduced mod the word width. The callers' counts, s >> 59 and state >> 122, already
// fit in 0–31 and 0–63.
constexpr std::uint32_t rotr32(std::uint32_t v, std::uint32_t n) { return std::rotr(v, static_cast<int>(n % 32)); }
constexpr std::uint64_t rotr64(std::uint64_t v, std::uint32_t n) { return std::rotr(v, static_cast<int>(n % 64)); }

// Zero, negative or NaN volume becomes 0.
double clean_volume(double v) { return v > 0.0 ? v : 0.0; }

// The samplers draw (u - 1) * (a + a) - a: a must be non-negative with a + a
// finite, or the draws leave [-a, a].
std::expected<void, CiError> check_amount(double amount) {
  // NaN fails the first test. Infinity, or a value like 1e308 whose double overflows, fails the
  // second.
  if (amount >= 0.0 && std::isfinite(amount + amount)) return {};
  return std::unexpected(
      CiError::bad_spec("fuzz amount " + json::number_text(amount) + " out of range, expected at least 0 with twice it finite"));
}

void perturb(const Perturbation& p, std::span<const core::Candle> candles, FuzzRng& rng,
             std::vector<core::Candle>& out) {
  // Dropout reads p; the other two kinds read amount.
  switch (p.kind) {
    case Perturbation::Kind::Jitter: perturb_jitter(candles, rng, p.amount, out); return;
    case Perturbation::Kind::Dropout: perturb_dropout(candles, rng, p.p, out); return;
    case Perturbation::Kind::GapShock: perturb_gap_shock(candles, rng, p.amount, out); return;
  }
}

}  // namespace

FuzzRng::FuzzRng(std::uint64_t seed) {
  // The PCG32 expansion of a 64-bit seed into 32 bytes, words little-endian.
  std::uint64_t s = seed;
  // Words 0–3 become the state and words 4–7 the increment.
  std::uint32_t words[8];
  for (std::uint32_t& w : words) {
    // Each word first advances a 64-bit LCG, then is output from the new state: xorshift by 18,
    // keep the bits from 27 up, and rotate right by the top five bits.
    s = s * 6364136223846793005ULL + 0xA17654E46FBE17F3ULL;
    w = rotr32(static_cast<std::uint32_t>(((s >> 18) ^ s) >> 27), static_cast<std::uint32_t>(s >> 59));
  }
  auto u128_of = [&words](int first) {
    U128 v = 0;
    // words[first] lands in the lowest 32 bits and words[first + 3] in the highest.
    for (int i = 3; i >= 0; --i) v = (v << 32) | words[first + i];
    return v;
  };
  state_ = u128_of(0);
  // OR with 1 keeps the increment odd, which the 128-bit LCG needs for its full period.
  increment_ = u128_of(4) | 1;
  state_ += increment_;
  state_ = state_ * MULTIPLIER + increment_;
}

std::uint64_t FuzzRng::next_u64() {
  // The state advances first, then the output comes from the new state: its two halves XORed and
  // rotated right by the state's top six bits (0–63).
  state_ = state_ * MULTIPLIER + increment_;
  const auto hi = static_cast<std::uint64_t>(state_ >> 64);
  const auto lo = static_cast<std::uint64_t>(state_);
  return rotr64(hi ^ lo, static_cast<std::uint32_t>(state_ >> 122));
}

// Dropping 11 bits keeps the top 53. The largest result is therefore (2^53 − 1)·2^-53, just under
// 1.
double FuzzRng::next_unit() {
  // The 53-bit integer converts exactly; 2^-53 scales it into [0, 1).
  return static_cast<double>(next_u64() >> 11) * 0x1.0p-53;
}

double FuzzRng::next_symmetric(double a) {
  // The top 52 bits become the mantissa under the exponent of 1.0, giving a step of 2^-52. For
  // example, with a = 0.1, u = 1.5 gives 0.5·0.2 − 0.1 = 0 and u = 1 gives −0.1.
  const std::uint64_t bits = (next_u64() >> 12) | 0x3FF0000000000000ULL;
  const double u = std::bit_cast<double>(bits);  // [1, 2)
  return (u - 1.0) * (a + a) - a;
}

void perturb_jitter(std::span<const core::Candle> candles, FuzzRng& rng, double amount,
                    std::vector<core::Candle>& out) {
  out.clear();
  for (const core::Candle& c : candles) {
    // Five draws per candle in this order, whatever its values, so each candle advances the stream
    // by exactly five.
    const double r1 = rng.next_symmetric(amount);
    const double r2 = rng.next_symmetric(amount);
    const double r3 = rng.next_symmetric(amount);
    const double r4 = rng.next_symmetric(amount);
    const double r5 = rng.next_symmetric(amount);
    const double open = (r1 + 1.0) * c.open;
    const double high = (r2 + 1.0) * c.high;
    const double low = (r3 + 1.0) * c.low;
    const double close = (r4 + 1.0) * c.close;
    core::Candle p = c;
    p.open = open;
    p.close = close;
    // High and low are rebuilt over all four scaled prices, since independent factors can cross
    // them. For example, high 101 with r2 = −0.1 becomes 90.9 and low 99 with r3 = 0.1 becomes
    // 108.9. Before open and close are counted, the new high is then 108.9 and the new low 90.9.
    p.high = core::nan_max(core::nan_max(core::nan_max(high, low), open), close);
    p.low = core::nan_min(core::nan_min(core::nan_min(high, low), open), close);
    p.volume = clean_volume((r5 + 1.0) * c.volume);
    out.push_back(p);
  }
}

void perturb_gap_shock(std::span<const core::Candle> candles, FuzzRng& rng, double amount,
                       std::vector<core::Candle>& out) {
  out.clear();
  for (const core::Candle& c : candles) {
    // One draw per candle moves only the close. For example, close 100 with r = 0.2 gives 120, and
    // an original high of 110 widens to 120.
    const double r = rng.next_symmetric(amount);
    const double close = r * c.close + c.close;
    core::Candle p = c;
    p.close = close;
    p.high = core::nan_max(core::nan_max(core::nan_max(c.high, c.low), c.open), close);
    p.low = core::nan_min(core::nan_min(core::nan_min(c.high, c.low), c.open), close);
    p.volume = clean_volume(c.volume);
    out.push_back(p);
  }
}

void perturb_dropout(std::span<const core::Candle> candles, FuzzRng& rng, double p, std::vector<core::Candle>& out) {
  out.clear();
  // One unit draw per candle, and the candle is kept when the draw is at least p. So p = 0 keeps
  // every candle, and p ≥ 1 drops every one.
  for (const core::Candle& c : candles)
    if (rng.next_unit() >= p) out.push_back(c);
  // With fewer than two survivors, the output falls back to the input's first two candles, or the
  // whole input if it is shorter.
  if (out.size() < 2) {
    out.clear();
    for (std::size_t i = 0; i < candles.size() && i < 2; ++i) out.push_back(candles[i]);
  }
}

void FuzzFailure::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  json::write_u64(o.key("run"), run);
  property->write_json(o.key("property"));
  if (detail) json::write_string(o.key("detail"), *detail);
  o.close();
}

std::expected<std::vector<FuzzFailure>, CiError> run_fuzz(const json::Value& strategy,
                                                          std::span<const Property> checks, const FuzzSpec& plan,
                                                          std::span<const core::Candle> candles, RunBuffers& buffers,
                                                          StopCheck* stop) {
  std::vector<FuzzFailure> failures;
  // Zero runs return at once, before the amount is checked, so an out-of-range amount with no runs
  // is no error.
  if (plan.runs == 0) return failures;
  if (plan.perturbation.kind != Perturbation::Kind::Dropout) {
    if (auto ok = check_amount(plan.perturbation.amount); !ok) return std::unexpected(std::move(ok.error()));
  }
  // Runs continue one stream rather than restart it, so run k's perturbation depends on every
  // earlier draw.
  FuzzRng rng(plan.seed);
  // A fuzz run only evaluates the checks: they read the engine's text, no
  // result tree is built.
  for (std::uint32_t run = 0; run < plan.runs; ++run) {
    // A stop breaks out with the failures gathered so far, not with an error.
    if (stop_requested(stop)) break;
    perturb(plan.perturbation, candles, rng, buffers.perturbed);
    auto reply = run_backtest_text(strategy, buffers.perturbed, buffers, stop);
    if (!reply) return std::unexpected(std::move(reply.error()));
    // results runs parallel to checks, so index i names checks[i]. The failure keeps a pointer
    // into checks, which must outlive it.
    auto results = check_properties(checks, *reply);
    for (std::size_t i = 0; i < results.size(); ++i) {
      PropertyResult& r = results[i];
      if (!r.passed) failures.push_back({run, &checks[i], std::move(r.detail)});
    }
  }
  return failures;
}

std::expected<std::vector<FuzzFailure>, CiError> run_fuzz(const json::Value& strategy,
                                                          std::span<const Property> checks, const FuzzSpec& plan,
                                                          std::span<const core::Candle> candles) {
  RunBuffers buffers;
  return run_fuzz(strategy, checks, plan, candles, buffers);
}

}  // namespace velmor::strategy_ci
