// Strategies whose rules read an "Sma" and an "Ema" built by the registry
// trade exactly where the averages, computed here from the closes, say.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backtest/request.hpp"
#include "json/writer.hpp"

namespace velmor::backtest {
namespace indicator_strategy_test {

// Whole-number closes, so the window sums are exact in any order.
const std::vector<double> kCloses = {100, 103, 107, 104, 101, 98,  95,  97,  102, 108, 111, 109, 104, 99,
                                     96,  94,  97,  101, 106, 110, 113, 112, 108, 103, 100, 97,  95,  98,
                                     104, 107, 105, 101, 96,  92,  95,  99,  103, 106, 104, 100};
constexpr std::uint64_t kEmaPeriod = 4;
constexpr std::uint64_t kSmaPeriod = 6;

template <class T>
std::string text_of(T v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::int64_t time_of(std::size_t i) { return static_cast<std::int64_t>(i) * 60; }

// Each bar flat at its close: a next-open fill is the next close.
std::string candles_json() {
  std::string s = "[";
  for (std::size_t i = 0; i < kCloses.size(); ++i) {
    if (i) s += ',';
    const std::string p = text_of(kCloses[i]);
    s += '[';
    s += text_of(time_of(i));
    for (int k = 0; k < 4; ++k) {
      s += ',';
      s += p;
    }
    s += ",1000]";
  }
  return s + "]";
}

// The window mean of the last p closes, from the p-th close on.
std::vector<std::optional<double>> sma(std::uint64_t p) {
  std::vector<std::optional<double>> out(kCloses.size());
  for (std::size_t i = p - 1; i < kCloses.size(); ++i) {
    double sum = 0.0;
    for (std::size_t k = i + 1 - p; k <= i; ++k) sum += kCloses[k];
    out[i] = sum / static_cast<double>(p);
  }
  return out;
}

// Seeded with the mean of the first p closes, then alpha x + (1 - alpha) v
// as one fused multiply-add.
std::vector<std::optional<double>> ema(std::uint64_t p) {
  std::vector<std::optional<double>> out(kCloses.size());
  const double alpha = 2.0 / (static_cast<double>(p) + 1.0);
  const double beta = 1.0 - alpha;
  double seed = -0.0;
  double v = 0.0;
  for (std::size_t i = 0; i < kCloses.size(); ++i) {
    if (i + 1 < p) {
      seed = kCloses[i] + seed;
      continue;
    }
    if (i + 1 == p) {
      seed = kCloses[i] + seed;
      v = seed / static_cast<double>(p);
    } else {
      v = std::fma(alpha, kCloses[i], beta * v);
    }
    out[i] = v;
  }
  return out;
}

struct Trade {
  std::size_t entry, exit;
  double qty;
  const char* reason;
};

std::string trades_json(const std::vector<Trade>& trades) {
  std::string s = "[";
  for (const auto& t : trades) {
    if (s.size() > 1) s += ',';
    const double ep = kCloses[t.entry];
    const double xp = kCloses[t.exit];
    const double pnl = ((xp - ep) * t.qty - 0.0) - 0.0;
    const double d = std::fabs(t.qty) * ep;
    s += R"({"entry_time":)" + text_of(time_of(t.entry)) + R"(,"exit_time":)" + text_of(time_of(t.exit)) +
         R"(,"entry_price":)";
    json::write_number(s, ep);
    s += R"(,"exit_price":)";
    json::write_number(s, xp);
    s += R"(,"qty":)";
    json::write_number(s, t.qty);
    s += R"(,"pnl":)";
    json::write_number(s, pnl);
    s += R"(,"return_pct":)";
    json::write_number(s, (pnl / d) * 100.0);
    s += R"(,"reason":")";
    s += t.reason;
    s += "\"}";
  }
  return s + "]";
}

// The text between "trades": and ,"equity".
std::string trades_of(const std::string& out) {
  const auto a = out.find("\"trades\":");
  const auto b = out.find(",\"equity\":");
  if (a == std::string::npos || b == std::string::npos) return out;
  return out.substr(a + 9, b - a - 9);
}

using Series = std::vector<std::optional<double>>;
// A rule over bar i: true when it holds there.
using Rule = bool (*)(const Series& fast, const Series& slow, std::size_t i);

bool both(const Series& f, const Series& s, std::size_t i) { return f[i] && s[i]; }
bool fast_above(const Series& f, const Series& s, std::size_t i) { return both(f, s, i) && *f[i] > *s[i]; }
bool fast_below(const Series& f, const Series& s, std::size_t i) { return both(f, s, i) && *f[i] < *s[i]; }
bool crosses_above(const Series& f, const Series& s, std::size_t i) {
  return i > 0 && fast_above(f, s, i) && both(f, s, i - 1) && *f[i - 1] <= *s[i - 1];
}
bool crosses_below(const Series& f, const Series& s, std::size_t i) {
  return i > 0 && fast_below(f, s, i) && both(f, s, i - 1) && *f[i - 1] >= *s[i - 1];
}
bool close_below_slow(const Series&, const Series& s, std::size_t i) { return s[i] && kCloses[i] < *s[i]; }
bool close_above_fast(const Series& f, const Series&, std::size_t i) { return f[i] && kCloses[i] > *f[i]; }

struct Case {
  const char* name;
  std::string rules;  // entry, exit and optional short rules as JSON members
  bool next_open;
  Rule entry, exit;   // null entry: never
  Rule short_entry;   // null: not given
};

// Follows the engine's order by hand: rules from the warm-up on, exits
// before entries, "close" fills at the signal bar, "next_open" at the next
// bar's open; a position still open ends at the last close.
std::vector<Trade> expected(const Case& c) {
  const Series fast = ema(kEmaPeriod);
  const Series slow = sma(kSmaPeriod);
  const std::size_t warm = std::max(kEmaPeriod, kSmaPeriod);
  std::vector<Trade> out;
  double qty = 0.0;
  std::size_t opened = 0;
  enum class Pending { None, Long, Short, Exit } pending = Pending::None;
  for (std::size_t i = 0; i < kCloses.size(); ++i) {
    if (pending == Pending::Exit) {
      out.push_back({opened, i, qty, "signal"});
      qty = 0.0;
    } else if (pending != Pending::None) {
      qty = pending == Pending::Long ? 1.0 : -1.0;
      opened = i;
    }
    pending = Pending::None;
    if (i < warm) continue;
    if (qty != 0.0) {
      if (c.exit(fast, slow, i)) {
        if (c.next_open) {
          pending = Pending::Exit;
        } else {
          out.push_back({opened, i, qty, "signal"});
          qty = 0.0;
        }
      }
      continue;
    }
    double side = 0.0;
    if (c.entry && c.entry(fast, slow, i)) {
      side = 1.0;
    } else if (c.short_entry && c.short_entry(fast, slow, i)) {
      side = -1.0;
    }
    if (side == 0.0) continue;
    if (c.next_open) {
      pending = side > 0.0 ? Pending::Long : Pending::Short;
    } else {
      qty = side;
      opened = i;
    }
  }
  if (qty != 0.0) out.push_back({opened, kCloses.size() - 1, qty, "end"});
  return out;
}

TEST(IndicatorStrategy, TradesWhereSmaAndEmaSay) {
  const Case cases[] = {
      {"ema above sma, at the close",
       R"("entry":{"gt":["fast","slow"]},"exit":{"lt":["fast","slow"]})", false, fast_above, fast_below, nullptr},
      {"crosses, at the next open",
       R"("entry":{"cross_above":["fast","slow"]},"exit":{"cross_below":["fast","slow"]})", true, crosses_above,
       crosses_below, nullptr},
      {"short below the sma, out above the ema",
       R"("entry":{"any":[]},"exit":{"gt":[{"price":"close"},"fast"]},"short_entry":{"lt":[{"price":"close"},"slow"]})",
       false, nullptr, close_above_fast, close_below_slow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string spec = R"({"symbol":"BTC","timeframe":"1h",)"
                       R"("indicators":{"fast":{"type":"Ema","params":[4]},"slow":{"type":"Sma","params":[6]}},)";
    spec += c.rules;
    spec += R"(,"sizing":{"type":"fixed_qty","qty":1})";
    if (!c.next_open) spec += R"(,"execution":{"fill_timing":"close"})";
    spec += "}";
    const auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json() + "}");
    ASSERT_TRUE(out) << out.error().display();
    const auto want = expected(c);
    ASSERT_GE(want.size(), 3u) << "the series should trade several times";
    EXPECT_EQ(trades_of(*out), trades_json(want));
  }
}

}  // namespace
}  // namespace velmor::backtest
