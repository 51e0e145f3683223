#include "indicators/feed/vpin.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/trades_fixture.hpp"

namespace velmor::indicators {
namespace vpin_test {

using namespace testing;

Built vpin(double v, std::uint64_t n) { return {"Vpin", {F(v), U(n)}}; }

TEST(Vpin, ConstructorChecksInOrder) {
  const auto bad_volume = core::IndicatorError::invalid_parameter("VPIN bucket_volume must be finite and positive");
  // The bucket count is checked first, whatever the volume.
  expect_refused({vpin(-1.0, 0), core::IndicatorError::period_zero()});
  expect_refused({vpin(kNan, kMax + 1), core::IndicatorError::max_period()});
  for (double v : {0.0, -0.0, -1.0, kNan, kInf, -kInf}) expect_refused({vpin(v, 1), bad_volume});
  for (const auto& b : {vpin(5e-324, 1), vpin(1e300, kMax)}) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.params[0].number;
    EXPECT_EQ((*a)->warm_up(), 1u);
  }
}

TEST(Vpin, BucketsFillInPrintOrder) {
  // V = 10, n = 2: a buy of 10 and a sell of 10 complete two buckets of
  // imbalance 10.
  expect_trades(vpin(10.0, 2), {{buy(10.0)}, {}, {sell(10.0)}}, {std::nullopt, std::nullopt, 20.0 / (2.0 * 10.0)});
  // A buy of 5 and a sell of 5 make one bucket of imbalance 0.
  expect_trades(vpin(10.0, 1), {{buy(5.0), sell(5.0)}}, {0.0});
  // Buckets span bars.
  expect_trades(vpin(10.0, 1), {{buy(4.0)}, {sell(3.0)}, {buy(3.0)}, {buy(0.0)}},
                {std::nullopt, std::nullopt, 4.0 / 10.0, 4.0 / 10.0});
  // One print over several buckets, not cut: 5 = 2 + 2 + 1 with V = 2; the
  // sell of 3 closes the mixed bucket (0) and fills one of its own (2). The
  // sum is re-summed after every third bucket.
  const double after_three = ((-0.0 + 2.0) + 2.0) + 0.0;
  expect_trades(vpin(2.0, 3), {{buy(5.0)}, {sell(3.0)}}, {std::nullopt, ((after_three - 2.0) + 2.0) / (3.0 * 2.0)});
}

TEST(Vpin, OversizedPrintIsCut) {
  // A buy of 1,000,000 with V = 1, n = 3 is cut to 4: four buckets of
  // imbalance 1, and the current bucket is empty afterwards, so a sell and
  // a buy of 0.5 make one bucket of imbalance 0.
  const double three = ((-0.0 + 1.0) + 1.0) + 1.0;
  const double four = (three - 1.0) + 1.0;
  expect_trades(vpin(1.0, 3), {{buy(1'000'000.0)}, {sell(0.5), buy(0.5)}},
                {four / (3.0 * 1.0), ((four - 1.0) + 0.0) / (3.0 * 1.0)});
  // After a sell of 0.25, a buy of 100.5 is cut to the room left (0.75),
  // n = 2 whole buckets and fmod(99.75, 1) = 0.75: buckets 0.5, 1, 1, and
  // 0.75 bought into the next, which a sell of 0.25 closes at 0.5.
  const double two = (-0.0 + 0.5) + 1.0;
  expect_trades(vpin(1.0, 2), {{sell(0.25)}, {buy(100.5)}, {sell(0.25)}},
                {std::nullopt, ((two - 0.5) + 1.0) / (2.0 * 1.0), ((-0.0 + 1.0) + 0.5) / (2.0 * 1.0)});
}

TEST(Vpin, ZeroSizesReportWithoutChanging) {
  expect_trades(vpin(2.0, 2), {{buy(0.0)}, {buy(2.0), sell(2.0), buy(0.0)}, {sell(0.0)}},
                {std::nullopt, 4.0 / 4.0, 4.0 / 4.0});
}

}  // namespace
}  // namespace velmor::indicators
