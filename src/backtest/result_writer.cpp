#include "backtest/result_writer.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "json/writer.hpp"

namespace velmor::backtest {
namespace {

void write_metrics(std::string& out, const Metrics& m) {
  json::ObjectWriter o(out);
  json::write_number(o.key("pnl"), m.pnl);
  json::write_number(o.key("return_pct"), m.return_pct);
  json::write_number(o.key("sharpe"), m.sharpe);
  json::write_number(o.key("sortino"), m.sortino);
  json::write_number(o.key("calmar"), m.calmar);
  json::write_number(o.key("max_drawdown"), m.max_drawdown);
  json::write_number(o.key("win_rate"), m.win_rate);
  json::write_number(o.key("profit_factor"), m.profit_factor);
  json::write_u64(o.key("num_trades"), m.num_trades);
  o.close();
}

char* put(char* p, std::string_view s) { return std::copy(s.begin(), s.end(), p); }

// A run may close a trade every few bars: its fixed keys and numbers are
// built in a buffer and go out in one piece.
void write_trade(std::string& out, const TradeRecord& t) {
  char buf[384];  // keys about 100 bytes, two integers of 20, five numbers
  static_assert(sizeof buf >= 128 + 2 * 20 + 5 * json::NUMBER_MAX);
  char* p = put(buf, "{\"entry_time\":");
  p = std::to_chars(p, p + 20, t.entry_time).ptr;
  p = put(p, ",\"exit_time\":");
  p = std::to_chars(p, p + 20, t.exit_time).ptr;
  p = json::write_number(put(p, ",\"entry_price\":"), t.entry_price);
  p = json::write_number(put(p, ",\"exit_price\":"), t.exit_price);
  p = json::write_number(put(p, ",\"qty\":"), t.qty);
  p = json::write_number(put(p, ",\"pnl\":"), t.pnl);
  p = json::write_number(put(p, ",\"return_pct\":"), t.return_pct);
  p = put(p, ",\"reason\":");
  out.append(buf, p);
  json::write_string(out, reason_text(t.reason));
  out.push_back('}');
}

}  // namespace

std::string write_result(const RunResult& r) {
  std::string out;
  write_result(r, out);
  return out;
}

void write_result(const RunResult& r, std::string& out) {
  out.clear();
  // An equity point takes at most about 64 bytes: one allocation for the
  // whole text (pages never written are never touched).
  out.reserve(256 + r.symbol.size() * 6 + r.timeframe.size() * 6 + r.equity.size() * 64 + r.trades.size() * 256);
  json::ObjectWriter o(out);
  json::write_u64(o.key("schema_version"), r.schema_version);
  json::write_string(o.key("symbol"), r.symbol);
  json::write_string(o.key("timeframe"), r.timeframe);
  write_metrics(o.key("metrics"), r.metrics);
  {
    json::ArrayWriter a(o.key("trades"));
    for (const auto& t : r.trades) write_trade(a.next(), t);
    a.close();
  }
  {
    json::ArrayWriter a(o.key("equity"));
    // The hot loop of a long run: each point is built in a buffer and goes
    // out in one piece.
    static constexpr std::string_view kTime = "{\"time\":";
    static constexpr std::string_view kEquity = ",\"equity\":";
    for (const auto& p : r.equity) {
      std::string& s = a.next();
      char buf[80];
      static_assert(sizeof buf >= kTime.size() + 20 + kEquity.size() + json::NUMBER_MAX + 1);
      char* end = std::copy(kTime.begin(), kTime.end(), buf);
      end = std::to_chars(end, buf + sizeof buf, p.time).ptr;
      end = std::copy(kEquity.begin(), kEquity.end(), end);
      end = json::write_number(end, p.equity);
      *end++ = '}';
      s.append(buf, end);
    }
    a.close();
  }
  json::write_number(o.key("fees_paid"), r.fees_paid);
  json::write_number(o.key("initial_capital"), r.initial_capital);
  o.close();
}

}  // namespace velmor::backtest
