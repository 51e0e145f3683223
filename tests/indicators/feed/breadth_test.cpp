/*
 * Checks the per-bar breadth types, each built by name with no parameters, against one
 * cross-section at a time. Section entries are (change, volume) pairs. Volume sums start at -0 and
 * run in member order, and the expected values spell out that order so that zero signs are
 * compared bit for bit.
 */
#include "indicators/feed/breadth.hpp"

#include <gtest/gtest.h>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/section_fixture.hpp"

namespace velmor::indicators {
namespace breadth_test {

using namespace testing;

const Built kAdr{"AdvanceDeclineRatio", {}};
const Built kTick{"TickIndex", {}};
const Built kAbi{"AbsoluteBreadthIndex", {}};
const Built kNhnl{"NewHighsNewLows", {}};
const Built kUdvr{"UpDownVolumeRatio", {}};
const Built kTrin{"Trin", {}};
const Built kPam{"PercentAboveMa", {}};
const Built kBpi{"BullishPercentIndex", {}};

TEST(Breadth, PerBarValues) {
  // One advancer of volume 10, one decliner of volume 4, and one unchanged member whose volume 99
  // counts on neither side.
  const auto mixed = section({{1.0, 10.0}, {-1.0, 4.0}, {0.0, 99.0}});
  const auto rising = section({{0.5, 3.0}, {2.0, 5.0}, {0.1, 0.25}});
  const auto thin = section({{1.0, 6.0}, {-2.0, 0.5}, {-1.0, 0.0}, {-3.0, 0.0}});
  const auto falling = section({{-1.0, 2.0}, {-0.5, 7.0}});
  struct Case {
    Built built;
    core::CrossSection s;
    double want;
  };
  const Case cases[] = {
      {kAdr, mixed, 1.0},
      {kTick, mixed, 0.0},
      {kAbi, mixed, 0.0},
      {kUdvr, mixed, (-0.0 + 10.0) / 4.0},
      {kTrin, mixed, (1.0 / 1.0) / (10.0 / 4.0)},
      // No decliners: divided by 1; the down volume floors at 1.
      {kAdr, rising, 3.0},
      {kTrin, rising, 3.0 / ((((-0.0 + 3.0) + 5.0) + 0.25) / 1.0)},
      {kUdvr, rising, ((-0.0 + 3.0) + 5.0) + 0.25},
      // A down volume of 0.5 counts as 1.
      {kUdvr, thin, 6.0},
      {kTrin, thin, (1.0 / 3.0) / (6.0 / 1.0)},
      {kTick, thin, 1.0 - 3.0},
      {kAbi, thin, 2.0},
      // No advancers: the up volume stays -0.
      {kUdvr, falling, -0.0},
      {kTrin, falling, (0.0 / 2.0) / (1.0 / 9.0)},
      {kPam, mixed, 0.0},
      // Zero volumes keep the sign the member-order sum from -0 gives.
      {kUdvr, section({{1.0, -0.0}, {-1.0, 2.0}, {1.0, -0.0}}), -0.0 / 2.0},
      {kUdvr, section({{1.0, -0.0}, {0.0, 5.0}, {1.0, 0.0}}), ((-0.0 + -0.0) + 0.0) / 1.0},
      {kUdvr, section({{-1.0, 3.0}, {1.0, 0.0}, {1.0, 2.5}, {0.0, 1.0}}), ((-0.0 + 0.0) + 2.5) / 3.0},
      {kBpi, thin, 0.0},
  };
  // Each case has a first bar without a section, which must give nothing; the section on the
  // second bar gives the value.
  for (const auto& c : cases) expect_sections(c.built, {std::nullopt, c.s}, {std::nullopt, c.want});
}

TEST(Breadth, FlagsAndMemberShares) {
  auto s = section({{1.0, 1.0}, {-1.0, 1.0}, {0.0, 1.0}, {2.0, 1.0}});
  s.members[0].new_high = true;
  s.members[1].new_high = true;
  s.members[1].new_low = true;  // both flags cancel
  s.members[2].new_low = true;
  s.members[3].new_high = true;
  // Members 0, 1 and 3 flag a new high and members 1 and 2 a new low, so member 1 counts on both
  // sides: 3 - 2.
  expect_sections(kNhnl, {s}, {3.0 - 2.0});
  // The engine never sets these two flags; set by hand they count.
  s.members[0].above_ma = true;
  s.members[2].bullish_signal = true;
  s.members[3].bullish_signal = true;
  // Flagged members times 100 over all four members: 1 of 4 gives 25 and 2 of 4 gives 50.
  expect_sections(kPam, {s}, {1.0 * 100.0 / 4.0});
  expect_sections(kBpi, {s}, {2.0 * 100.0 / 4.0});
}

}  // namespace
}  // namespace velmor::indicators
