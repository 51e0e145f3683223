// A strategy on rolling statistics, a Hull average, a regression fit and a
// volatility estimator trades exactly where their values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"

namespace velmor::backtest {
namespace {

// Holds the entry and exit times of one trade. The defaulted == lets whole vectors of trades be
// compared.
struct TradeTimes {
  std::int64_t entry;
  std::int64_t exit;
  friend bool operator==(const TradeTimes&, const TradeTimes&) = default;
};

template <class T>
std::string text_of(T v) {
  char buf[64];
  // to_chars writes the shortest text that reads back to the same value, and r.ptr marks its end.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Closes that swing around a slow rise, each bar flat at its close.
std::vector<core::Candle> swinging(std::size_t len) {
  std::vector<core::Candle> cs;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    // Closes are rounded to cents. Bar 0 is 100.00, and each bar is flat with open, high and low
    // equal to the close.
    const double c = std::round((100.0 + 8.0 * std::sin(x * 0.45) + 0.2 * x) * 100.0) / 100.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, c, c, c, c, 1000.0});
  }
  return cs;
}

// Writes the candles as a JSON array of [time, open, high, low, close, volume] arrays.
std::string candles_json(const std::vector<core::Candle>& cs) {
  std::string s = "[";
  for (const auto& c : cs) {
    // After "[" the size is 1, so a comma goes before every element except the first.
    if (s.size() > 1) s += ',';
    s += '[';
    s += text_of(c.time);
    for (double v : {c.open, c.high, c.low, c.close, c.volume}) {
      s += ',';
      s += text_of(v);
    }
    s += ']';
  }
  return s + "]";
}

// Reads the trades out of the result text by pairing each "entry_time" key with the next
// "exit_time" key after it.
std::vector<TradeTimes> trades_in(const std::string& out) {
  std::vector<TradeTimes> ts;
  std::size_t at = 0;
  const auto number_after = [&out](std::size_t p) {
    std::int64_t v = 0;
    std::from_chars(out.data() + p, out.data() + out.size(), v);
    return v;
  };
  while ((at = out.find("\"entry_time\":", at)) != std::string::npos) {
    const std::size_t e = out.find("\"exit_time\":", at);
    // The offsets 13 and 12 are the lengths of "\"entry_time\":" and "\"exit_time\":" with their
    // quotes and colon, so parsing starts at the number.
    ts.push_back({number_after(at + 13), number_after(e + 12)});
    // Searching resumes from the exit key, so the next entry found belongs to a later trade.
    at = e;
  }
  return ts;
}

TEST(CloseStatisticsStrategy, TradesWhereTheStatisticsSay) {
  const auto cs = swinging(120);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("z":{"type":"ZScore","params":[8]},"vol":{"type":"HistoricalVolatility","params":[5,252]},)"
      R"("hma":{"type":"Hma","params":[6]},"rsq":{"type":"RSquared","params":[6]}},)"
      R"("entry":{"all":[{"lt":["z",-0.8]},{"gt":["vol",10]}]},)"
      R"("exit":{"any":[{"gt":[{"price":"close"},"hma"]},{"gt":["rsq",0.97]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // The same rules followed by hand on the registry's own adapters: rules
  // from the largest warm-up on, fills at the signal bar's close.
  std::vector<std::unique_ptr<core::IndicatorAdapter>> ind;
  // The order here fixes the slots v[0]..v[3] used below: z-score, volatility, Hull average,
  // R-squared.
  for (const auto& [type, params] : std::vector<std::pair<std::string, std::vector<double>>>{
           {"ZScore", {8}}, {"HistoricalVolatility", {5, 252}}, {"Hma", {6}}, {"RSquared", {6}}}) {
    auto a = registry::build_indicator(type, params);
    ASSERT_TRUE(a) << type;
    ind.push_back(std::move(*a));
  }
  std::uint64_t warm = 0;
  for (const auto& a : ind) warm = std::max(warm, a->warm_up());
  // This is the largest warm-up of the four, from ZScore's window of 8.
  ASSERT_EQ(warm, 8U);
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    std::vector<double> v;
    for (auto& a : ind) {
      const auto x = a->update(ctx);
      // A missing value becomes NaN. Any comparison with NaN is false, so it never triggers a
      // rule.
      v.push_back(x.value_or(std::nan("")));
    }
    if (i < warm) continue;
    if (holding) {
      // Exit when the close is above the Hull average or the fit's R-squared exceeds 0.97.
      if (cs[i].close > v[2] || v[3] > 0.97) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (v[0] < -0.8 && v[1] > 10.0) {
      holding = true;
      opened = cs[i].time;
    }
  }
  // A position still open at the end closes at the last bar's time.
  if (holding) want.push_back({opened, cs.back().time});
  // At least three trades keep the equality check from being trivial.
  ASSERT_GE(want.size(), 3U) << "the series should trade several times";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
