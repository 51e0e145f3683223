#include "strategy_ci/dataset.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "json/value_reader.hpp"
#include "strategy_ci/large_pages.hpp"

namespace velmor::strategy_ci {
namespace {

using core::Candle;
constexpr json::Field<Candle, const json::Value> CANDLE_FIELDS[] = {
    {"time", json::Presence::Required, json::store<&Candle::time, &json::value_i64>},
    {"open", json::Presence::Required, json::store<&Candle::open, &json::value_f64>},
    {"high", json::Presence::Required, json::store<&Candle::high, &json::value_f64>},
    {"low", json::Presence::Required, json::store<&Candle::low, &json::value_f64>},
    {"close", json::Presence::Required, json::store<&Candle::close, &json::value_f64>},
    {"volume", json::Presence::Defaulted, json::store<&Candle::volume, &json::value_f64>},
};
constexpr json::Record<Candle, const json::Value> CANDLE{"struct Candle", "struct Candle with 6 elements",
                                                         CANDLE_FIELDS};

}  // namespace

std::expected<core::Candle, json::Error> read_candle(const json::Value& v) {
  Candle c{};
  if (auto ok = json::read_record(v, c, CANDLE); !ok) return std::unexpected(std::move(ok.error()));
  return c;
}

namespace {

// The common shapes of a candle: positional, and objects whose keys come in
// the record's order or in byte order.
constexpr std::array<std::string_view, 6> FIELD_KEYS = {"time", "open", "high", "low", "close", "volume"};
constexpr std::array<std::string_view, 6> SORTED_KEYS = {"close", "high", "low", "open", "time", "volume"};
constexpr std::array<std::size_t, 6> FIELD_OF_SORTED_KEY = {4, 2, 3, 1, 0, 5};  // record field of each key

// A candle from numbers in record order, or the fault of its time (not an
// i64) as the field's own reader gives it.
std::expected<Candle, json::Error> candle_of(const std::array<json::Number, 6>& n, std::size_t count) {
  std::int64_t time = 0;
  if (n[0].kind == json::Number::Kind::Negative) {
    time = n[0].i;
  } else if (n[0].kind == json::Number::Kind::Unsigned &&
             n[0].u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    time = static_cast<std::int64_t>(n[0].u);
  } else {
    // A float or an integer past i64: the field's reader says why.
    return std::unexpected(json::value_i64(json::Value(n[0])).error());
  }
  return Candle{time, n[1].to_f64(), n[2].to_f64(), n[3].to_f64(), n[4].to_f64(), count == 6 ? n[5].to_f64() : 0.0};
}

// One dataset read: its candles, or the first fault of its value.
struct Pending {
  std::string name;
  std::vector<Candle> candles;
  std::optional<json::Error> fault;
  bool reserved = false;
};

std::expected<void, json::Error> list_from_value(const json::Value& list, std::vector<Candle>& candles) {
  return json::value_seq(list, [&candles](const json::Value& e) -> std::expected<void, json::Error> {
    auto c = read_candle(e);
    if (!c) return std::unexpected(std::move(c.error()));
    candles.push_back(*c);
    return {};
  });
}

// One element of a candle list: the common shapes (numbers only, in an
// array or under the record's keys in field or byte order) as they stand,
// any other through its value. Once the list has a fault the rest is only
// checked as text.
std::expected<void, json::Error> read_element(json::Reader& r, Pending& p) {
  if (p.fault) return r.skip_value();
  std::array<json::Number, 6> n;
  std::array<json::Number, 6> sorted;
  const std::size_t at = r.consumed();
  std::size_t k = r.try_numbers(FIELD_KEYS, 5, n.data());
  if (k == 0 && (k = r.try_numbers(SORTED_KEYS, 5, sorted.data())) != 0)
    for (std::size_t i = 0; i < k; ++i) n[FIELD_OF_SORTED_KEY[i]] = sorted[i];
  std::expected<Candle, json::Error> c = std::unexpected(json::Error::plain(""));
  if (k != 0) {
    c = candle_of(n, k);
  } else {
    auto v = r.read_value();
    if (!v) return std::unexpected(std::move(v.error()));
    c = read_candle(*v);
  }
  if (!c) {
    p.fault = std::move(c.error());
    return {};
  }
  p.candles.push_back(*c);
  if (k != 0 && !p.reserved) {
    // Room for the rest of the text in candles as long as this one: one
    // allocation, not a doubling series; pages never written cost nothing.
    p.reserved = true;
    p.candles.reserve(p.candles.size() + r.remaining() / (r.consumed() - at + 1) + 16);
    advise_large_pages(p.candles.data(), p.candles.capacity() * sizeof(Candle));
  }
  return {};
}

}  // namespace

std::expected<DatasetMap, json::Error> DatasetMap::from_value(const json::Value& v) {
  DatasetMap map;
  auto ok = json::value_map(v, [&map](const std::string& name, const json::Value& list) -> std::expected<void, json::Error> {
    std::vector<Candle> candles;
    if (auto each = list_from_value(list, candles); !each) return each;
    map.entries_.emplace_back(name, std::move(candles));
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  return map;
}

std::expected<DatasetMap::Read, json::Error> DatasetMap::read(json::Reader& r) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c != '{') {
    auto v = r.read_value();
    if (!v) return std::unexpected(std::move(v.error()));
    return from_value(*v);
  }
  std::vector<Pending> read;
  auto ok = r.members([&](std::string_view key) -> std::expected<void, json::Error> {
    Pending p{std::string(key), {}, std::nullopt, false};
    if (auto colon = r.colon(); !colon) return colon;
    auto list = r.peek_value();
    if (!list) return std::unexpected(std::move(list.error()));
    if (*list == '[') {
      if (auto each = r.elements([&] { return read_element(r, p); }); !each) return each;
    } else {
      auto v = r.read_value();
      if (!v) return std::unexpected(std::move(v.error()));
      if (auto each = list_from_value(*v, p.candles); !each) p.fault = std::move(each.error());
    }
    read.push_back(std::move(p));
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  // As a parsed object has them: names in byte order, the last of a
  // repeated name kept; the first fault in that order is the one reported.
  std::stable_sort(read.begin(), read.end(), [](const Pending& a, const Pending& b) { return a.name < b.name; });
  DatasetMap map;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (i + 1 < read.size() && read[i + 1].name == read[i].name) continue;
    if (read[i].fault) return Read(std::unexpected(std::move(*read[i].fault)));
    map.entries_.emplace_back(std::move(read[i].name), std::move(read[i].candles));
  }
  return map;
}

const std::vector<core::Candle>* DatasetMap::find(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, std::string_view n) { return std::string_view(e.first) < n; });
  if (it == entries_.end() || it->first != name) return nullptr;
  return &it->second;
}

}  // namespace velmor::strategy_ci
