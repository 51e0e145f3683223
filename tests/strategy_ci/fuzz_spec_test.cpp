/*
 * Checks how fuzz plans are read and written. Perturbation::from_value accepts a tagged object or
 * a positional [kind, number] array. Jitter and gap_shock carry an amount, while dropout carries a
 * probability p. write_json always gives the tagged object with only the field its kind uses.
 * FuzzSpec::from_value takes an object or a three-element array of seed, runs and perturbation,
 * and null yields an empty optional. The integer fields must be exact integers within u64 or u32
 * and may not be written as floats.
 */
#include "strategy_ci/fuzz_spec.hpp"

#include <gtest/gtest.h>

#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace fuzz_spec_test {

using testing::parse_ok;
using P = Perturbation::Kind;

// The expected value lists kind, amount and p in that order. Dropout's stray amount of 7 is
// ignored, so it reads as 0.0 and is not written. An amount of -1 is read without any range check,
// and integers are written back as floats.
TEST(Perturbation, ReadsEachVariant) {
  struct Case {
    const char* json;
    Perturbation expected;
    const char* written;
  } cases[] = {
      {R"({"kind":"jitter","amount":0.01})", {P::Jitter, 0.01, 0.0}, R"({"kind":"jitter","amount":0.01})"},
      {R"({"kind":"dropout","p":0.1,"amount":7})", {P::Dropout, 0.0, 0.1}, R"({"kind":"dropout","p":0.1})"},
      {R"(["gap_shock", 0.05])", {P::GapShock, 0.05, 0.0}, R"({"kind":"gap_shock","amount":0.05})"},
      {R"({"kind":"jitter","amount":-1})", {P::Jitter, -1.0, 0.0}, R"({"kind":"jitter","amount":-1.0})"},
  };
  for (const auto& c : cases) {
    auto p = Perturbation::from_value(parse_ok(c.json));
    ASSERT_TRUE(p.has_value()) << c.json << ": " << p.error().message;
    EXPECT_EQ(*p, c.expected) << c.json;
    std::string out;
    p->write_json(out);
    EXPECT_EQ(out, c.written);
  }
}

// Each kind requires its own field. A misspelled kind lists the three accepted names. In the
// positional form the tag is not counted in the length, so ["jitter"] has length 0.
TEST(Perturbation, ReadingErrors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"kind":"dropout","amount":0.1})", "missing field `p`"},
      {R"({"kind":"jitter","p":0.1})", "missing field `amount`"},
      {R"({"kind":"gapshock","amount":1})", "unknown variant `gapshock`, expected one of `jitter`, `dropout`, `gap_shock`"},
      {R"(["jitter"])", "invalid length 0, expected struct variant Perturbation::Jitter with 1 element"},
      {R"(["dropout"])", "invalid length 0, expected struct variant Perturbation::Dropout with 1 element"},
      {R"(["gap_shock"])", "invalid length 0, expected struct variant Perturbation::GapShock with 1 element"},
      {R"("jitter")", "invalid type: string \"jitter\", expected internally tagged enum Perturbation"},
  };
  for (const auto& c : cases) {
    auto p = Perturbation::from_value(parse_ok(c.json));
    ASSERT_FALSE(p.has_value()) << c.json;
    EXPECT_EQ(p.error().display(), c.message) << c.json;
  }
}

// Reading gives an expected that wraps an optional: the outer level reports success and the inner
// one reports presence. Both input forms must give the same plan, and null gives success with
// nothing inside.
TEST(FuzzSpec, ReadsBothFormsAndNull) {
  const FuzzSpec plan{42, 10, {P::Jitter, 0.01, 0.0}};
  for (const char* json : {R"({"seed":42,"runs":10,"perturbation":{"kind":"jitter","amount":0.01}})",
                           R"([42, 10, ["jitter", 0.01]])"}) {
    auto f = FuzzSpec::from_value(parse_ok(json));
    ASSERT_TRUE(f.has_value()) << json << ": " << f.error().message;
    ASSERT_TRUE(f->has_value());
    EXPECT_EQ(**f, plan);
  }
  auto none = FuzzSpec::from_value(parse_ok("null"));
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());

  std::string out;
  plan.write_json(out);
  // Unlike the value writer, the output keeps the field order seed, runs, perturbation rather than
  // byte order.
  EXPECT_EQ(out, R"({"seed":42,"runs":10,"perturbation":{"kind":"jitter","amount":0.01}})");
}

// Both the upper bounds (u64 and u32 maximum) and zero are accepted.
TEST(FuzzSpec, IntegerLimits) {
  struct Case {
    const char* json;
    std::uint64_t seed;
    std::uint32_t runs;
  } cases[] = {
      {R"([18446744073709551615, 4294967295, ["dropout", 0]])", 18446744073709551615u, 4294967295u},
      {R"([0, 0, ["dropout", 0]])", 0, 0},
  };
  for (const auto& c : cases) {
    auto f = FuzzSpec::from_value(parse_ok(c.json));
    ASSERT_TRUE(f.has_value() && f->has_value()) << c.json;
    EXPECT_EQ((*f)->seed, c.seed);
    EXPECT_EQ((*f)->runs, c.runs);
  }
}

// For {"seed":-1,"perturbation":5}, the perturbation's type fault is reported ahead of both the
// negative seed and the missing runs. 18446744073709551616 lies past u64, so it is taken as a
// float. -0 and 1e3 are floats too, and 1e3 shows as 1000.0.
TEST(FuzzSpec, ReadingErrors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"true", "invalid type: boolean `true`, expected struct FuzzSpec"},
      {"{}", "missing field `seed`"},
      {R"({"seed":1})", "missing field `runs`"},
      {R"({"seed":1,"runs":1})", "missing field `perturbation`"},
      {R"({"seed":-1,"perturbation":5})", "invalid type: integer `5`, expected internally tagged enum Perturbation"},
      {"[1, 2]", "invalid length 2, expected struct FuzzSpec with 3 elements"},
      {R"([1, 2, ["jitter", 1], 4])", "invalid length 4, expected fewer elements in array"},
      {R"({"seed":18446744073709551616})",
       "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      {R"({"seed":1.0})", "invalid type: floating point `1.0`, expected u64"},
      {R"({"seed":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"seed":-0})", "invalid type: floating point `-0.0`, expected u64"},
      {R"({"seed":"1"})", "invalid type: string \"1\", expected u64"},
      {R"({"runs":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"runs":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"runs":1e3})", "invalid type: floating point `1000.0`, expected u32"},
  };
  for (const auto& c : cases) {
    auto f = FuzzSpec::from_value(parse_ok(c.json));
    ASSERT_FALSE(f.has_value()) << c.json;
    EXPECT_EQ(f.error().display(), c.message) << c.json;
  }
}

}  // namespace
}  // namespace velmor::strategy_ci
