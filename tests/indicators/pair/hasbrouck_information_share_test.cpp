/*
 * Tests the HasbrouckInformationShare pair indicator and its solve_4x4 helper. It covers the
 * period floor of 6 and a warm-up of period + 2, exact shares on the worked pairs, 0.5 when the
 * model is singular, the solver's pivot choice on ties and its refusal of singular systems, values
 * kept within [0, 1], and refused bars leaving no trace.
 */
#include "indicators/pair/hasbrouck_information_share.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace hasbrouck_information_share_test {

using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built share(std::uint64_t n) { return {"HasbrouckInformationShare", {U(n)}}; }

TEST(HasbrouckInformationShare, ChecksAndWarmUp) {
  // 5 is the largest refused period, and 0 is refused with the same text.
  for (std::uint64_t n : {0U, 5U})
    testing::expect_refused({share(n), Error::invalid_period("information share needs period >= 6")});
  testing::expect_refused({share(kMax + 1), Error::max_period()});
  // The warm-up is always two more than the period: 6 gives 8, and kMax gives kMax + 2.
  testing::expect_warm_up({share(6), 8});
  testing::expect_warm_up({share(kMax), kMax + 2});
}

TEST(HasbrouckInformationShare, WorkedWindow) {
  // Two pairs prime the prices, the first value comes on the eighth.
  Values want(7, no);
  for (double v : {0.44418686404860563, 0.4435979528106343, 0.23149804245947717, 0.175025306809602, 0.5877070177526692})
    want.push_back(v);
  // Seven empty values then five shares, matching the warm-up of 8 for period 6.
  testing::expect_pair_values({share(6), testing::worked_pairs(), want});
}

TEST(HasbrouckInformationShare, SingularModelGivesOneHalf) {
  // y = x - 1: the lagged spread repeats the intercept column.
  std::vector<PairIn> offset;
  for (const PairIn& p : testing::worked_pairs()) offset.push_back({p.close, p.close - 1.0});
  Values want(7, no);
  // Each of the five values after warm-up is exactly 0.5.
  for (int i = 0; i < 5; ++i) want.push_back(0.5);
  testing::expect_pair_values({share(6), offset, want});
}

TEST(HasbrouckInformationShare, SolverPivotsOnTheLowerRowOfATie) {
  // Column 0 ties at magnitude 1 on rows 0 and 1: the lower row (1) is the
  // pivot. Either way the solution is exact here.
  std::array<std::array<double, 4>, 4> m{{{1, 2, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  // The system reads x0 + 2x1 = 5, -x0 = -1, x2 = 3, x3 = 4, so the solution is (1, 2, 3, 4).
  std::array<double, 4> rhs{5, -1, 3, 4};
  const auto x = solve_4x4(m, rhs);
  ASSERT_TRUE(x);
  EXPECT_EQ(*x, (std::array<double, 4>{1, 2, 3, 4}));
  // solve_4x4 reorders the matrix passed in, so row swaps are visible to the caller afterwards.
  EXPECT_EQ(m[0][0], -1.0) << "row 1 was swapped up";
  // Rows 0 and 1 are identical, so no pivot exists for the second column and the solver returns
  // empty.
  std::array<std::array<double, 4>, 4> singular{{{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  std::array<double, 4> r2{1, 1, 1, 1};
  EXPECT_FALSE(solve_4x4(singular, r2));
}

TEST(HasbrouckInformationShare, StaysWithinTheUnitInterval) {
  auto a = testing::make(share(10));
  ASSERT_TRUE(a);
  // Over 200 wavy pairs at period 10, every share produced lies in [0, 1].
  for (const auto& v : testing::feed_pairs(**a, testing::wavy_pairs(200))) {
    if (!v) continue;
    EXPECT_GE(*v, 0.0);
    EXPECT_LE(*v, 1.0);
  }
}

TEST(HasbrouckInformationShare, RefusedBarsLeaveNoTrace) {
  testing::expect_refused_bars_leave_no_trace(share(8), testing::wavy_pairs(60),
                                              {{100.0, no}, {kNan, 50.0}, {100.0, kInf}});
}

}  // namespace
}  // namespace velmor::indicators
