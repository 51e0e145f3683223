#include "strategy_ci/dataset.hpp"

#include <algorithm>

#include "json/value_reader.hpp"

namespace velmor::strategy_ci {
namespace {

using core::Candle;
constexpr json::Field<Candle, const json::Value> FIELDS[] = {
    {"time", json::Presence::Required, json::store<&Candle::time, &json::value_i64>},
    {"open", json::Presence::Required, json::store<&Candle::open, &json::value_f64>},
    {"high", json::Presence::Required, json::store<&Candle::high, &json::value_f64>},
    {"low", json::Presence::Required, json::store<&Candle::low, &json::value_f64>},
    {"close", json::Presence::Required, json::store<&Candle::close, &json::value_f64>},
    {"volume", json::Presence::Defaulted, json::store<&Candle::volume, &json::value_f64>},
};
constexpr json::Record<Candle, const json::Value> CANDLE{"struct Candle", "struct Candle with 6 elements", FIELDS};

}  // namespace

std::expected<core::Candle, json::Error> read_candle(const json::Value& v) {
  Candle c{};
  if (auto ok = json::read_record(v, c, CANDLE); !ok) return std::unexpected(std::move(ok.error()));
  return c;
}

std::expected<DatasetMap, json::Error> DatasetMap::from_value(const json::Value& v) {
  DatasetMap map;
  auto ok = json::value_map(v, [&map](const std::string& name, const json::Value& list) -> std::expected<void, json::Error> {
    std::vector<Candle> candles;
    auto each = json::value_seq(list, [&candles](const json::Value& e) -> std::expected<void, json::Error> {
      auto c = read_candle(e);
      if (!c) return std::unexpected(std::move(c.error()));
      candles.push_back(*c);
      return {};
    });
    if (!each) return each;
    map.entries_.emplace_back(name, std::move(candles));
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  return map;
}

const std::vector<core::Candle>* DatasetMap::find(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, std::string_view n) { return std::string_view(e.first) < n; });
  if (it == entries_.end() || it->first != name) return nullptr;
  return &it->second;
}

}  // namespace velmor::strategy_ci
