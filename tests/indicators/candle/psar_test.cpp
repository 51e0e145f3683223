#include "indicators/candle/psar.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace psar_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double h, double l) { return {0, l, h, l, h, 1.0}; }

Built psar(double a, double s, double m) { return {"Psar", {F(a), F(s), F(m)}}; }
Built sar_ext(std::vector<double> p) {
  Built b{"SarExt", {}};
  for (double x : p) b.params.push_back(F(x));
  return b;
}

Values values(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? values_of(run(**a, cs)) : Values{};
}

TEST(ParabolicSar, WarmUps) {
  for (const auto& b : {psar(0.02, 0.02, 0.2), sar_ext({0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2}),
                        sar_ext({-150, 0.01, 0.02, 0.02, 0.2, 0.03, 0.01, 0.3})}) {
    expect_warm_up({b, 2});
  }
}

TEST(ParabolicSar, ConstructionChecksInOrder) {
  const auto order = Error::invalid_period("acceleration init must be <= max");
  const auto mult = Error::multiplier_not_positive();
  for (const auto& r : std::vector<Refusal>{
           {psar(0, 0.02, 0.2), mult},
           {psar(0.02, -0.02, 0.2), mult},
           {psar(0.3, 0.02, 0), mult},
           {psar(0.3, 0.02, 0.2), Error::invalid_period("af_start must be <= af_max")},
           {sar_ext({0, -0.1, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2}), mult},
           {sar_ext({0, 0, 0.02, 0, 0.2, 0.02, 0.02, 0.2}), mult},
           // The long ordering is checked before the short factors.
           {sar_ext({0, 0, 0.3, 0.02, 0.2, 0, 0.02, 0.2}), order},
           {sar_ext({0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, -1}), mult},
           {sar_ext({0, 0, 0.02, 0.02, 0.2, 0.3, 0.02, 0.2}), order},
       })
    expect_refused(r);
  EXPECT_TRUE(make(psar(0.2, 0.5, 0.2)));  // af_start = af_max; a step above the cap
  EXPECT_TRUE(make(sar_ext({-5, -0.0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2})));
  // Non-finite values only reach the constructor directly.
  const double nan = kNan;
  EXPECT_EQ(SarExt::create(nan, 0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1).error(), mult);
  EXPECT_EQ(SarExt::create(0, kInf, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1).error(), mult);
  EXPECT_EQ(SarExt::create(0, 0, 0.1, 0.1, kInf, 0.1, 0.1, 0.1).error(), mult);
}

// Factors that are exact in binary and whole prices: a rise with the stop
// clamped under the previous lows, a reversal to short, the stop held over
// the previous highs, and a reversal back to long.
TEST(ParabolicSar, WorkedExamples) {
  const Candles cs = {bar(10, 9), bar(11, 10), bar(12, 11), bar(13, 12), bar(12.5, 10.5),
                      bar(11, 9), bar(12, 10), bar(14, 12)};
  EXPECT_EQ(values(psar(0.25, 0.25, 0.5), cs), (Values{std::nullopt, 9, 9.5, 10, 13, 13, 12.5, 9}));
  EXPECT_EQ(values(sar_ext({0, 0, 0.25, 0.25, 0.5, 0.25, 0.25, 0.5}), cs),
            (Values{std::nullopt, 9, 9.5, 10, -13, -13, -12.5, 9}));
  // An offset of half the stop on each reversal, and faster short factors.
  EXPECT_EQ(values(sar_ext({0, 0.5, 0.25, 0.25, 0.5, 0.5, 0.5, 0.5}), cs),
            (Values{std::nullopt, 9, 9.5, 10, -19.5, -15, -12.5, 4.5}));
}

TEST(ParabolicSar, SecondCandleStarts) {
  // Equal up and down moves start long at the first low, which the second
  // candle already breaks: short at its high.
  const Candles both = {bar(10, 8), bar(11, 7)};
  EXPECT_EQ(values(psar(0.02, 0.02, 0.2), both), (Values{std::nullopt, 11.0}));
  EXPECT_EQ(values(sar_ext({0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2}), both), (Values{std::nullopt, -11.0}));
  // A down move larger than the up move starts short at the first high.
  EXPECT_EQ(values(psar(0.02, 0.02, 0.2), {bar(10, 8), bar(9.5, 6)}), (Values{std::nullopt, 10.0}));
  // A chosen start: short at 5, or long at 2.
  const Candles low = {bar(4, 3), bar(4.5, 3.5)};
  EXPECT_EQ(values(sar_ext({-5, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2}), low), (Values{std::nullopt, -5.0}));
  EXPECT_EQ(values(sar_ext({2, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2}), low), (Values{std::nullopt, 2.0}));
  // Short at 4.2, which the second high reaches: long at min(ep, low) less the offset.
  EXPECT_EQ(values(sar_ext({-4.2, 0.5, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2}), low),
            (Values{std::nullopt, 3.5 - 3.5 * 0.5}));
}

}  // namespace
}  // namespace velmor::indicators
