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

void write_trade(std::string& out, const TradeRecord& t) {
  json::ObjectWriter o(out);
  json::write_i64(o.key("entry_time"), t.entry_time);
  json::write_i64(o.key("exit_time"), t.exit_time);
  json::write_number(o.key("entry_price"), t.entry_price);
  json::write_number(o.key("exit_price"), t.exit_price);
  json::write_number(o.key("qty"), t.qty);
  json::write_number(o.key("pnl"), t.pnl);
  json::write_number(o.key("return_pct"), t.return_pct);
  json::write_string(o.key("reason"), reason_text(t.reason));
  o.close();
}

}  // namespace

std::string write_result(const RunResult& r) {
  std::string out;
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
    // The hot loop of a long run: the text before the float goes out in one piece.
    static constexpr std::string_view kTime = "{\"time\":";
    static constexpr std::string_view kEquity = ",\"equity\":";
    for (const auto& p : r.equity) {
      std::string& s = a.next();
      char buf[64];
      char* end = std::copy(kTime.begin(), kTime.end(), buf);
      end = std::to_chars(end, buf + sizeof buf, p.time).ptr;
      end = std::copy(kEquity.begin(), kEquity.end(), end);
      s.append(buf, end);
      json::write_number(s, p.equity);
      s.push_back('}');
    }
    a.close();
  }
  json::write_number(o.key("fees_paid"), r.fees_paid);
  json::write_number(o.key("initial_capital"), r.initial_capital);
  o.close();
  return out;
}

}  // namespace velmor::backtest
