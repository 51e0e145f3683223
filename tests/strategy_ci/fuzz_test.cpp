/*
 * Checks the fuzzing pieces. FuzzRng is a seeded generator whose 128-bit state and increment are
 * checked against fixed vectors. Three perturb functions write a changed copy of a candle series
 * into an output vector and leave the input as it is. run_fuzz perturbs the candles for each of
 * plan.runs runs, runs the engine on the strategy and records each property that fails. The draws
 * depend only on the seed, so a given plan always yields the same failures. TWO and Fixture
 * provide the shared inputs.
 */
#include "strategy_ci/fuzz.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine_fixture.hpp"
#include "strategy_ci/dataset.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace fuzz_test {

using testing::parse_ok;
using U128 = FuzzRng::U128;

// Builds a 128-bit value from its high and low halves for use in the case tables.
constexpr U128 u128(std::uint64_t hi, std::uint64_t lo) { return (static_cast<U128>(hi) << 64) | lo; }

// For seeds 0 and 42, the fixed vectors pin the state and increment after seeding and the first
// three outputs. Any change to the seeding or to the step breaks these cases.
TEST(FuzzRng, SeedingAndStreamMatchTheVectors) {
  struct Case {
    std::uint64_t seed;
    U128 state, increment;
    std::uint64_t first[3];
  } cases[] = {
      {0, u128(0x85AD5B8977EAA32B, 0x44921103AEBF30C2), u128(0xFE7D8AD772EA9BF2, 0x67E71733E3A3D0D1),
       {0x20AE25DAD4E2BC53, 0x58F938E12BBF69FB, 0xB5B235D60CF8E231}},
      {42, u128(0x885A4FDB1D009FEB, 0xF6D2CE35380EF4F6), u128(0xF220DFE4A16E448D, 0x54F7B41875C88C2B),
       {0x39FCB970A3001809, 0x3D3618972C55D911, 0xC2C5FA789A8B6A2D}},
  };
  for (const auto& c : cases) {
    FuzzRng rng(c.seed);
    EXPECT_TRUE(rng.state() == c.state) << c.seed;
    EXPECT_TRUE(rng.increment() == c.increment) << c.seed;
    for (std::uint64_t want : c.first) EXPECT_EQ(rng.next_u64(), want) << c.seed;
  }
}

// Each symmetric draw equals amount × (2 × unit draw − 1). For example, 0.1 × (2 ×
// 0.2265125179283135 − 1) = -0.05469749641433733.
TEST(FuzzRng, UnitAndSymmetricDraws) {
  FuzzRng unit(42);
  for (double want : {0.2265125179283135, 0.23910669031859955, 0.760833410686741}) EXPECT_EQ(unit.next_unit(), want);
  FuzzRng sym(42);
  for (double want : {-0.05469749641433733, -0.05217866193628012, 0.05216668213734818})
    EXPECT_EQ(sym.next_symmetric(0.1), want);
}

// The negative volume of the second candle shows that the perturb functions clamp volume to 0.
const std::vector<core::Candle> TWO = {{1000, 100.0, 101.0, 99.0, 100.5, 10.0}, {2000, 100.5, 102.0, 100.0, 101.5, -3.0}};

// Equal values, or both NaN.
void expect_same(double got, double want, std::size_t i) {
  if (std::isnan(want))
    EXPECT_TRUE(std::isnan(got)) << i;
  else
    EXPECT_EQ(got, want) << i;
}

// The size assert ends the check early, so the loop never indexes past either vector.
void expect_candles(const std::vector<core::Candle>& got, const std::vector<core::Candle>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].time, want[i].time) << i;
    expect_same(got[i].open, want[i].open, i);
    expect_same(got[i].high, want[i].high, i);
    expect_same(got[i].low, want[i].low, i);
    expect_same(got[i].close, want[i].close, i);
    expect_same(got[i].volume, want[i].volume, i);
  }
}

// The open of the first candle is 100 × (1 + the first symmetric draw of seed 42 at 0.1) =
// 94.53025035856626. The low is then pulled down to that open. out is reused, and the gap-shock
// call replaces its contents instead of appending to them. Gap shock keeps open and high, sets low
// and close to one lowered value, and zeroes the negative volume.
TEST(Perturb, JitterAndGapShockOfTheWorkedExample) {
  std::vector<core::Candle> out;
  FuzzRng jitter(42);
  perturb_jitter(TWO, jitter, 0.1, out);
  expect_candles(out, {{1000, 94.53025035856626, 104.16450153159747, 94.53025035856626, 101.05957711289885,
                        10.940952635481832},
                       {2000, 97.99679989643184, 107.64254849423482, 95.63332934904273, 107.64254849423482, 0.0}});
  FuzzRng gap(42);
  perturb_gap_shock(TWO, gap, 0.05, out);
  expect_candles(out, {{1000, 100.0, 101.0, 97.75145080517954, 97.75145080517954, 10.0},
                       {2000, 100.5, 102.0, 98.85193290673378, 98.85193290673378, 0.0}});
  EXPECT_EQ(TWO[1].volume, -3.0);  // the input is untouched
}

// An amount of 0 leaves the prices alone, but the repair still runs. High becomes the largest of
// the prices, low the smallest and volume 0. In the second candle the NaN open stays, high 3 and
// low 1 come from the other prices, and the NaN volume becomes 0.
TEST(Perturb, ZeroJitterRepairsTheCandles) {
  const std::vector<core::Candle> bad = {{5, 10.0, 9.0, 11.0, 12.0, -1.0}, {6, NAN, 3.0, 2.0, 1.0, NAN}};
  std::vector<core::Candle> out;
  FuzzRng rng(7);
  perturb_jitter(bad, rng, 0.0, out);
  expect_candles(out, {{5, 10.0, 12.0, 9.0, 12.0, 0.0}, {6, NAN, 3.0, 1.0, 1.0, 0.0}});
}

// From the seed-42 unit draws 0.2265 and 0.2391, the first two candles fall below p 0.5 and are
// dropped. When the draws leave one candle or none, the first two inputs are kept instead, or the
// only one when n is 1. p 0 keeps every candle.
TEST(Perturb, DropoutKeepsDrawsAtOrAboveP) {
  std::vector<core::Candle> five;
  for (std::int64_t t = 1; t <= 5; ++t) five.push_back({t, 1.0, 1.0, 1.0, 1.0, 1.0});
  struct Case {
    std::size_t n;
    double p;
    std::vector<std::int64_t> kept;
  } cases[] = {
      {5, 0.5, {3, 4, 5}},
      {3, 0.5, {1, 2}},  // only the third survives: the first two are used
      {5, 0.0, {1, 2, 3, 4, 5}},
      {5, 1.0, {1, 2}},
      {1, 1.0, {1}},
      {0, 0.5, {}},
  };
  for (const auto& c : cases) {
    FuzzRng rng(42);
    std::vector<core::Candle> out;
    perturb_dropout(std::span(five).first(c.n), rng, c.p, out);
    std::vector<std::int64_t> times;
    for (const auto& x : out) times.push_back(x.time);
    EXPECT_EQ(times, c.kept) << c.n << " " << c.p;
    // one draw per candle, whatever was kept
    FuzzRng ref(42);
    for (std::size_t i = 0; i < c.n; ++i) ref.next_u64();
    EXPECT_EQ(rng.next_u64(), ref.next_u64());
  }
}

// The inputs are disordered on purpose: high below low, and a negative volume on every third
// candle. Both perturbations at amount 0.3 must still give ordered prices and no negative volume.
// The same rng carries on into the second round.
TEST(Perturb, PricesStayOrderedAndVolumesNonNegative) {
  std::vector<core::Candle> wild;
  for (int i = 0; i < 200; ++i)
    wild.push_back({i, 50.0 + i, 40.0 - i, 60.0 + 2 * i, 45.0, i % 3 == 0 ? -2.0 : 1.0 * i});
  std::vector<core::Candle> out;
  FuzzRng rng(9);
  for (int round = 0; round < 2; ++round) {
    if (round == 0)
      perturb_jitter(wild, rng, 0.3, out);
    else
      perturb_gap_shock(wild, rng, 0.3, out);
    ASSERT_EQ(out.size(), wild.size());
    for (const auto& c : out) {
      EXPECT_GE(c.high, std::max({c.open, c.close, c.low}));
      EXPECT_LE(c.low, std::min({c.open, c.close, c.high}));
      EXPECT_GE(c.volume, 0.0);
    }
  }
}

struct Fixture {
  json::Value strategy = parse_ok(testing::STRATEGY);
  std::vector<core::Candle> candles;
  // The candles go through the DatasetMap reader, so they are parsed the same way as in a real
  // command.
  Fixture() {
    auto data = DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + testing::CANDLES + "}"));
    candles = *data->find("d");
  }
};

// Dereferences the read result. Each text passed in is a valid property.
Property prop(const char* text) { return *Property::from_value(parse_ok(text)); }

// Each of the 3 runs fails min_trades_ge 100 and sharpe_ge 1e9 but passes the other two checks,
// which gives 6 failures. Failure i comes from run i/2 and from check 0 or 3, and it is identified
// by its address in checks.
TEST(RunFuzz, FailuresPerRunInCheckOrder) {
  Fixture f;
  const std::vector<Property> checks = {prop(R"(["min_trades_ge", 100])"), prop(R"({"kind":"no_nan"})"),
                                        prop(R"(["pnl_ge", -1e9])"), prop(R"(["sharpe_ge", 1e9])")};
  const FuzzSpec plan{42, 3, {Perturbation::Kind::Jitter, 0.01, 0.0}};
  auto failures = run_fuzz(f.strategy, checks, plan, f.candles);
  ASSERT_TRUE(failures.has_value()) << failures.error().display();
  ASSERT_EQ(failures->size(), 6u);
  for (std::uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ((*failures)[i].run, i / 2);
    EXPECT_EQ((*failures)[i].property, &checks[i % 2 == 0 ? 0 : 3]);
  }
  // The same plan gives the same failures.
  EXPECT_EQ(*run_fuzz(f.strategy, checks, plan, f.candles), *failures);
}

TEST(RunFuzz, RunsZeroDrawsNothingAndRunsNothing) {
  // A strategy the engine refuses: any run would fail, and a bad amount would be refused.
  const FuzzSpec plan{1, 0, {Perturbation::Kind::Jitter, -1.0, 0.0}};
  auto failures = run_fuzz(json::Value(), {}, plan, {});
  ASSERT_TRUE(failures.has_value());
  EXPECT_TRUE(failures->empty());
}

// An amount must be at least 0 and stay finite when doubled. -0.5 fails the first rule and DBL_MAX
// fails the second, while DBL_MAX/2 passes. Dropout's p is not range-checked: both -7 and 7 are
// accepted.
TEST(RunFuzz, EngineErrorsAndRefusedAmounts) {
  Fixture f;
  const double big = std::numeric_limits<double>::max();
  struct Case {
    Perturbation perturbation;
    const char* error;  // empty: no error
  } cases[] = {
      {{Perturbation::Kind::Jitter, -0.5, 0.0},
       "bad spec: fuzz amount -0.5 out of range, expected at least 0 with twice it finite"},
      {{Perturbation::Kind::GapShock, big, 0.0},
       "bad spec: fuzz amount 1.7976931348623157e+308 out of range, expected at least 0 with twice it finite"},
      {{Perturbation::Kind::GapShock, big / 2, 0.0}, ""},
      {{Perturbation::Kind::Dropout, 0.0, -7.0}, ""},
      {{Perturbation::Kind::Dropout, 0.0, 7.0}, ""},
  };
  for (const auto& c : cases) {
    auto failures = run_fuzz(f.strategy, {}, {3, 2, c.perturbation}, f.candles);
    // An empty error text means the amount check must pass. The run may then succeed or end with a
    // backtest error.
    if (*c.error == '\0') {
      // half the float range keeps the sampler finite, but the prices overflow
      if (!failures) {
        EXPECT_TRUE(failures.error().display().starts_with("backtest error: ")) << failures.error().display();
      }
    } else {
      ASSERT_FALSE(failures.has_value());
      EXPECT_EQ(failures.error().display(), c.error);
    }
  }
  // With no candles, dropout leaves nothing, and the engine refuses to run.
  auto empty = run_fuzz(f.strategy, {}, {3, 1, {Perturbation::Kind::Dropout, 0.0, 0.5}}, {});
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error().display(), "backtest error: invalid input data: no candles");
}

TEST(FuzzFailure, WriteJson) {
  std::string out;
  const Property pnl = prop(R"(["pnl_ge", 100])");
  const Property field = prop(R"(["field_in_range", "a\"b", 1, 2])");
  // Both failures go into one string. "detail" is written only when present, quotes are escaped,
  // and numbers are written as floats, so 100 becomes 100.0.
  FuzzFailure{7, &pnl, std::nullopt}.write_json(out);
  FuzzFailure{0, &field, "missing: a\"b"}.write_json(out);
  EXPECT_EQ(out,
            R"({"run":7,"property":{"kind":"pnl_ge","value":100.0}})"
            R"({"run":0,"property":{"kind":"field_in_range","field":"a\"b","min":1.0,"max":2.0},"detail":"missing: a\"b"})");
}

}  // namespace
}  // namespace velmor::strategy_ci
