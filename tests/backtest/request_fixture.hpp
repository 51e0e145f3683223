#pragma once
// Helpers for strategy tests that go through run_request: candles written
// as request JSON and the trades read back from the result text.
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.hpp"

namespace velmor::backtest::testing {

struct TradeTimes {
  std::int64_t entry;
  std::int64_t exit;
  friend bool operator==(const TradeTimes&, const TradeTimes&) = default;
};

template <class T>
std::string text_of(T v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Positional candles: [time, open, high, low, close, volume].
inline std::string candles_json(const std::vector<core::Candle>& cs) {
  std::string s = "[";
  for (const auto& c : cs) {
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

// Every "entry_time" and "exit_time" pair of the result text, in order.
inline std::vector<TradeTimes> trades_in(const std::string& out) {
  std::vector<TradeTimes> ts;
  std::size_t at = 0;
  const auto number_after = [&out](std::size_t p) {
    std::int64_t v = 0;
    std::from_chars(out.data() + p, out.data() + out.size(), v);
    return v;
  };
  while ((at = out.find("\"entry_time\":", at)) != std::string::npos) {
    const std::size_t e = out.find("\"exit_time\":", at);
    ts.push_back({number_after(at + 13), number_after(e + 12)});
    at = e;
  }
  return ts;
}

}  // namespace velmor::backtest::testing
