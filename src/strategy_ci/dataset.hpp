#pragma once
// The named candle lists of a command's "data" key.
//
//   auto data = DatasetMap::from_value(value);   // {"d1": [[60, 1, 2, 0.5, 1.5, 10], ...]}
//   if (const auto* candles = data->find("d1")) ...
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records.hpp"
#include "json/error.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"

namespace velmor::strategy_ci {

// A candle in object or array form; checks shape and types only.
std::expected<core::Candle, json::Error> read_candle(const json::Value& v);

class DatasetMap {
 public:
  using Entry = std::pair<std::string, std::vector<core::Candle>>;

  static std::expected<DatasetMap, json::Error> from_value(const json::Value& v);
  // The same read straight from the value standing next in r, the candles
  // without a value tree. The outer error is a syntax fault of the text;
  // the inner one what from_value reports for the same value, kept for the
  // caller to report once the whole text has proved sound.
  using Read = std::expected<DatasetMap, json::Error>;
  static std::expected<Read, json::Error> read(json::Reader& r);

  // The dataset named exactly so, or nullptr.
  const std::vector<core::Candle>* find(std::string_view name) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;  // names in byte order, unique
};

}  // namespace velmor::strategy_ci
