#pragma once
// Hand-made candles for the DeMark tests: a close with its high and low,
// and the values (or one output) of a run through an adapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators::testing {

// A candle opening at its close, high and low given.
inline core::Candle hl(double close, double high, double low, double volume = 1.0) {
  return {0, close, high, low, close, volume};
}
// A candle half a point either side of its close.
inline core::Candle around(double close) { return hl(close, close + 0.5, close - 0.5); }
// One such candle per close.
inline Candles closes(const std::vector<double>& cs) {
  Candles out;
  for (double c : cs) out.push_back(around(c));
  return out;
}

inline Values values_through(const Built& b, const Candles& candles) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name << ": " << a.error().display();
  if (!a) return {};
  return values_of(run(**a, candles));
}

// One named output per candle; None where the candle gave no value.
inline Values output_through(const Built& b, const Candles& candles, const std::string& name) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name << ": " << a.error().display();
  if (!a) return {};
  Values out;
  for (const auto& s : run(**a, candles)) {
    Opt v;
    if (s.value)
      for (const auto& [n, x] : s.outputs)
        if (n == name) v = x;
    out.push_back(v);
  }
  return out;
}

inline void expect_same_values(const Values& got, const Values& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << what << " candle " << i + 1 << " got "
                                       << (got[i] ? std::to_string(*got[i]) : "None");
}

}  // namespace velmor::indicators::testing
