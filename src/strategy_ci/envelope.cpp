#include "strategy_ci/envelope.hpp"

#include <utility>

#include "json/messages.hpp"
#include "json/value_reader.hpp"

namespace velmor::strategy_ci {
namespace {

using Result = std::expected<void, json::Error>;

Result read_test(json::Value& v, StrategyTest& out) {
  auto t = StrategyTest::from_value(std::move(v));
  if (!t) return std::unexpected(std::move(t.error()));
  out = std::move(*t);
  return {};
}

Result read_tests(json::Value& v, std::vector<StrategyTest>& out) {
  if (!v.is_array()) return std::unexpected(json::value_invalid_type(v, "a sequence"));
  for (json::Value& e : v.as_array()) {
    auto t = StrategyTest::from_value(std::move(e));
    if (!t) return std::unexpected(std::move(t.error()));
    out.push_back(std::move(*t));
  }
  return {};
}

Result read_data(const json::Value& v, DatasetMap& out) {
  auto d = DatasetMap::from_value(v);
  if (!d) return std::unexpected(std::move(d.error()));
  out = std::move(*d);
  return {};
}

// Visits the command's members in byte order of their keys: read(key, value)
// reads the members it takes when they are reached and skips every other.
template <class Read>
Result visit_members(json::Value& command, Read read) {
  if (!command.is_object()) return std::unexpected(json::value_invalid_type(command, "a map"));
  for (json::Member& m : command.as_object()) {
    if (auto ok = read(m.first, m.second); !ok) return ok;
  }
  return {};
}

}  // namespace

std::expected<TestEnvelope, json::Error> TestEnvelope::from_value(json::Value&& command) {
  TestEnvelope env;
  bool has_test = false;
  auto ok = visit_members(command, [&](const std::string& key, json::Value& v) -> Result {
    if (key == "data") return read_data(v, env.data);
    if (key == "test") {
      has_test = true;
      return read_test(v, env.test);
    }
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  if (!has_test) return std::unexpected(json::Error::plain(json::missing_field("test")));
  return env;
}

std::expected<SuiteEnvelope, json::Error> SuiteEnvelope::from_value(json::Value&& command) {
  SuiteEnvelope env;
  bool has_tests = false;
  auto ok = visit_members(command, [&](const std::string& key, json::Value& v) -> Result {
    if (key == "data") return read_data(v, env.data);
    if (key == "tests") {
      has_tests = true;
      return read_tests(v, env.tests);
    }
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  if (!has_tests) return std::unexpected(json::Error::plain(json::missing_field("tests")));
  return env;
}

std::expected<ListEnvelope, json::Error> ListEnvelope::from_value(json::Value&& command) {
  ListEnvelope env;
  bool has_tests = false;
  auto ok = visit_members(command, [&](const std::string& key, json::Value& v) -> Result {
    if (key == "tests") {
      has_tests = true;
      return read_tests(v, env.tests);
    }
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  if (!has_tests) return std::unexpected(json::Error::plain(json::missing_field("tests")));
  return env;
}

}  // namespace velmor::strategy_ci
