#include "strategy_ci/envelope.hpp"

#include <string_view>
#include <utility>

#include "json/messages.hpp"
#include "json/reader.hpp"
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

// Reads an envelope from the command's members in byte order of their keys:
// its one required member `key` (read by read_key into out) and, where the
// envelope has datasets, "data". Every other member is skipped.
template <class T, class ReadKey>
Result read_envelope(json::Value& command, std::string_view key, T& out, ReadKey read_key, DatasetMap* data) {
  if (!command.is_object()) return std::unexpected(json::value_invalid_type(command, "a map"));
  bool found = false;
  for (json::Member& m : command.as_object()) {
    Result ok;
    if (data != nullptr && m.first == "data") {
      ok = read_data(m.second, *data);
    } else if (m.first == key) {
      found = true;
      ok = read_key(m.second, out);
    }
    if (!ok) return ok;
  }
  if (!found) return std::unexpected(json::Error::plain(json::missing_field(key)));
  return {};
}

// The same from the command's parts: "data" before the key, as their byte
// order has them.
template <class T, class ReadKey>
Result read_parts(CommandParts& command, std::optional<json::Value>& member, std::string_view key, T& out,
                  ReadKey read_key, DatasetMap* data) {
  if (data != nullptr && command.data) {
    if (!*command.data) return std::unexpected(std::move(command.data->error()));
    *data = std::move(**command.data);
    command.data.reset();
  }
  if (!member) return std::unexpected(json::Error::plain(json::missing_field(key)));
  return read_key(*member, out);
}

}  // namespace

std::expected<CommandParts, json::Error> CommandParts::read(std::string_view text) {
  json::Reader r(text);
  CommandParts parts;
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  Result ok;
  if (*c == '{') {
    ok = r.members([&](std::string_view key) -> Result {
      std::optional<json::Value>* slot = key == "cmd"     ? &parts.cmd
                                         : key == "test"  ? &parts.test
                                         : key == "tests" ? &parts.tests
                                                          : nullptr;
      const bool data = key == "data";
      if (auto colon = r.colon(); !colon) return colon;
      if (data) {
        auto d = DatasetMap::read(r);
        if (!d) return std::unexpected(std::move(d.error()));
        parts.data = std::move(*d);
        return {};
      }
      if (slot == nullptr) return r.skip_value();
      auto v = r.read_value();
      if (!v) return std::unexpected(std::move(v.error()));
      *slot = std::move(*v);
      return {};
    });
  } else {
    ok = r.skip_value();
  }
  if (ok) ok = r.finish();
  if (!ok) return std::unexpected(std::move(ok.error()));
  return parts;
}

std::expected<TestEnvelope, json::Error> TestEnvelope::from_value(json::Value&& command) {
  TestEnvelope env;
  if (auto ok = read_envelope(command, "test", env.test, read_test, &env.data); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

std::expected<SuiteEnvelope, json::Error> SuiteEnvelope::from_value(json::Value&& command) {
  SuiteEnvelope env;
  if (auto ok = read_envelope(command, "tests", env.tests, read_tests, &env.data); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

std::expected<ListEnvelope, json::Error> ListEnvelope::from_value(json::Value&& command) {
  ListEnvelope env;
  if (auto ok = read_envelope(command, "tests", env.tests, read_tests, nullptr); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}


std::expected<TestEnvelope, json::Error> TestEnvelope::from_parts(CommandParts&& command) {
  TestEnvelope env;
  if (auto ok = read_parts(command, command.test, "test", env.test, read_test, &env.data); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

std::expected<SuiteEnvelope, json::Error> SuiteEnvelope::from_parts(CommandParts&& command) {
  SuiteEnvelope env;
  if (auto ok = read_parts(command, command.tests, "tests", env.tests, read_tests, &env.data); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

std::expected<ListEnvelope, json::Error> ListEnvelope::from_parts(CommandParts&& command) {
  ListEnvelope env;
  if (auto ok = read_parts(command, command.tests, "tests", env.tests, read_tests, nullptr); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

}  // namespace velmor::strategy_ci
