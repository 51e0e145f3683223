/*
 * Checks three channels whose lines come from ordered window values: the median channel, quartile
 * bands and Bomar bands. Each is built by name, refused in check order, given a warm-up equal to
 * its period, and compared on its upper, middle and lower outputs after closes go through the
 * adapter. The last test recomputes the Bomar lines for every window by sorting relative
 * deviations and taking window_quantile, then compares them with the indicator's.
 */
#include "indicators/close/sorted_channels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "core/numeric.hpp"

namespace velmor::indicators {
namespace sorted_channels_test {

using namespace testing;
using Error = core::IndicatorError;

Built median(std::uint64_t n, double k) { return {"MedianChannel", {U(n), F(k)}}; }
Built quartiles(std::uint64_t n) { return {"QuartileBands", {U(n)}}; }
Built bomar(std::uint64_t n, double c) { return {"BomarBands", {U(n), F(c)}}; }

// The held outputs after feeding closes through the adapter.
Outputs outputs_after(const Built& b, const std::vector<double>& closes) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  // On a failed build an empty set is returned, so the comparison fails after the build failure
  // has been reported with the name.
  if (!a) return {};
  feed(**a, closes);
  const auto o = (*a)->outputs();
  return Outputs(o.begin(), o.end());
}

Outputs bands(double upper, double middle, double lower) {
  return {{"upper", upper}, {"middle", middle}, {"lower", lower}};
}

TEST(SortedChannels, ConstructionChecksInOrder) {
  const Error coverage = Error::invalid_parameter("bomar bands coverage must be a finite value in (0.0, 1.0]");
  // Coverage must lie in (0, 1]: 0, 1.5, -0.5, infinity and NaN all get the one coverage message.
  // A median multiplier of 0 or NaN gets the generic multiplier refusal.
  const std::vector<Refusal> cases = {
      {median(0, 0.0), Error::period_zero()},
      {median(kMax + 1, 0.0), Error::max_period()},
      {median(5, 0.0), Error::multiplier_not_positive()},
      {median(5, kNan), Error::multiplier_not_positive()},
      {quartiles(0), Error::period_zero()},
      {quartiles(kMax + 1), Error::max_period()},
      {bomar(0, 2.0), Error::period_zero()},
      {bomar(kHuge, 2.0), Error::max_period()},
      {bomar(5, 0.0), coverage},
      {bomar(5, 1.5), coverage},
      {bomar(5, -0.5), coverage},
      {bomar(5, kInf), coverage},
      {bomar(5, kNan), coverage},
  };
  for (const auto& r : cases) expect_refused(r);
  // create is called directly to reach window().window().allocated(), which shows that nothing is
  // reserved for a period of kMax before the first close.
  auto big = BomarBands::create(kMax, 1.0);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), kMax);
  EXPECT_EQ(big->window().window().allocated(), 0U);
}

TEST(SortedChannels, WarmUps) {
  for (std::uint64_t n : {1U, 5U, 14U, 40U}) {
    for (const Built& b : {median(n, 2.0), quartiles(n), bomar(n, 0.8)}) {
      expect_warm_up({b, n});
    }
  }
}

TEST(SortedChannels, WorkedExamples) {
  struct Case {
    Built built;
    std::vector<double> closes;
    Outputs want;
  };
  // In the median case the 100 leaves the median at 3, and the deviations 2, 1, 0, 1, 97 have a
  // middle value of 1, so the lines sit 2 × 1 either side. The quartiles interpolate over the
  // sorted window: for 1, 2, 3, 4, position 0.25 × 3 = 0.75 gives 1.75, and 2.25 gives 3.25. With
  // a period of 1, every line is the last close.
  const std::vector<Case> cases = {
      {median(5, 2.0), {1.0, 2.0, 3.0, 4.0, 100.0}, bands(5.0, 3.0, 1.0)},
      {quartiles(4), {1.0, 2.0, 3.0, 4.0}, bands(3.25, 2.5, 1.75)},
      {median(1, 3.0), {7.0, 9.5}, bands(9.5, 9.5, 9.5)},
      {quartiles(1), {7.0, 9.5}, bands(9.5, 9.5, 9.5)},
      {bomar(1, 0.5), {7.0, 9.5}, bands(9.5, 9.5, 9.5)},
      // Mean 3, deviations (0, 1/3, 1/3, 2/3, 2/3) ascending; coverage 1 takes 2/3.
      {bomar(5, 1.0), {1.0, 2.0, 3.0, 4.0, 5.0}, bands(3.0 + 3.0 * (2.0 / 3.0), 3.0, 3.0 - 3.0 * (2.0 / 3.0))},
      // A zero mean: no division, all lines 0.
      {bomar(4, 0.9), {-1.0, 1.0, -2.0, 2.0}, bands(0.0, 0.0, 0.0)},
      // Equal closes: eviction removes one copy only.
      {quartiles(3), {5.0, 5.0, 5.0, 1.0}, bands(5.0, 5.0, 3.0)},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same_outputs(outputs_after(c.built, c.closes), c.want)) << c.built.name << " " << c.closes.size();
}

// Both sides of the sorted-copy threshold order the relative deviations as
// a direct sort of the window does; coverage 1 holds every close exactly
// representable here.
TEST(SortedChannels, BomarMatchesADirectSort) {
  for (std::uint64_t n : {31U, 32U, 33U}) {
    for (double coverage : {0.3, 0.85, 1.0}) {
      std::vector<double> closes;
      // The closes are 90 plus (37 i mod 23), so they run over 90 to 112 with repeats and the mean
      // stays far from zero. Each is fed as a candle with its four middle fields set to the close.
      for (std::size_t i = 0; i < 3 * n; ++i) closes.push_back(static_cast<double>((i * 37) % 23) + 90.0);
      auto a = make(bomar(n, coverage));
      ASSERT_TRUE(a);
      for (std::size_t i = 0; i < closes.size(); ++i) {
        const auto got = (*a)->update(context_of({0, closes[i], closes[i], closes[i], closes[i], 1.0}));
        // Values are expected only from the n-th close on, and earlier updates are not checked.
        if (i + 1 < n) continue;
        ASSERT_TRUE(got);
        const std::vector<double> window(closes.begin() + static_cast<std::ptrdiff_t>(i + 1 - n),
                                         closes.begin() + static_cast<std::ptrdiff_t>(i + 1));
        // For the reference, the mean is summed from -0.0, each close's deviation is divided by
        // |mean|, and the deviations are sorted. The quantile at the coverage, scaled back by
        // |mean|, is the half-width.
        double sum = -0.0;
        for (double v : window) sum += v;
        const double mean = sum / static_cast<double>(n);
        std::vector<double> dev;
        for (double v : window) dev.push_back(std::fabs((v - mean) / std::fabs(mean)));
        std::sort(dev.begin(), dev.end());
        const double w = std::fabs(mean) * window_quantile(dev, coverage);
        EXPECT_TRUE(same_outputs(Outputs((*a)->outputs().begin(), (*a)->outputs().end()),
                                 bands(mean + w, mean, mean - w)))
            << n << " " << coverage << " " << i;
        // With coverage 1 the half-width is the largest relative deviation, so the bands enclose
        // every close in the window.
        if (coverage == 1.0) {
          EXPECT_GE(mean + w, *std::max_element(window.begin(), window.end()));
          EXPECT_LE(mean - w, *std::min_element(window.begin(), window.end()));
        }
      }
    }
  }
}

}  // namespace
}  // namespace velmor::indicators
