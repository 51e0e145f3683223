#pragma once
// Pieces of the strategy tests that run a request through run_request and
// follow its rules by hand: a swinging candle series, its request JSON, the
// trades read back from the result text, and a named output of an adapter.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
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

// The shape of a swinging series with real ranges on a grid of quarters:
// close = round4(100 + amplitude sin(rate i) + drift i), each bar opening at
// the previous close, padded above by high_pad + 0.25 (i % 3) and below by
// low_pad - 0.25 (i % 2); volume 1000, or 100 (i % 5 + 1) when it varies.
struct RangedShape {
  double amplitude;
  double rate;
  double drift;
  double high_pad;
  double low_pad;
  bool varied_volume = false;
};

inline std::vector<core::Candle> ranged_bars(std::size_t len, const RangedShape& s) {
  std::vector<core::Candle> cs;
  double prev = 100.0;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    const double close = std::round((100.0 + s.amplitude * std::sin(x * s.rate) + s.drift * x) * 4.0) / 4.0;
    const double open = prev;
    const double high = std::max(open, close) + s.high_pad + static_cast<double>(i % 3) * 0.25;
    const double low = std::min(open, close) - s.low_pad + static_cast<double>(i % 2) * 0.25;
    const double volume = s.varied_volume ? 100.0 * static_cast<double>(i % 5 + 1) : 1000.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, open, high, low, close, volume});
    prev = close;
  }
  return cs;
}

// Closes that swing up and down, each bar flat at its close.
inline std::vector<core::Candle> swinging(std::size_t len) {
  std::vector<core::Candle> cs;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    const double c = std::round((100.0 + 8.0 * std::sin(x * 0.45) + 0.2 * x) * 100.0) / 100.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, c, c, c, c, 1000.0});
  }
  return cs;
}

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

// The value of one named output, if the adapter holds it.
inline std::optional<double> output(const core::IndicatorAdapter& a, std::string_view name) {
  for (const auto& [n, v] : a.outputs())
    if (n == name) return v;
  return std::nullopt;
}

// The rules followed by hand from the largest warm-up on, fills at the
// signal bar's close: signal(i) updates the indicators at bar i and says
// whether to enter and whether to exit.
template <class Signal>
std::vector<TradeTimes> follow(const std::vector<core::Candle>& cs, std::uint64_t warm, Signal signal) {
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const auto [enter, leave] = signal(i);
    if (i < warm) continue;
    if (holding) {
      if (leave) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (enter) {
      holding = true;
      opened = cs[i].time;
    }
  }
  if (holding) want.push_back({opened, cs.back().time});
  return want;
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
