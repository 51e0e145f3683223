/*
 * Splits a command's text in one pass into the members the commands use, then builds each envelope
 * from those parts. CommandParts::read walks the top-level object with a json::Reader: it keeps
 * "cmd", "test" and "tests" as values, reads "data" through DatasetMap::read, and only checks
 * every other member. A test's "expected" member is kept as a slice of the text. The from_parts
 * functions report a dataset fault before a missing or bad key, then attach each slice to its test
 * by position.
 */
#include "strategy_ci/envelope.hpp"

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "json/messages.hpp"
#include "json/reader.hpp"
#include "json/value_reader.hpp"

namespace velmor::strategy_ci {
namespace {

using Result = std::expected<void, json::Error>;

using ExpectedTexts = std::span<const std::optional<std::string_view>>;

// The span holds at most one slice; when it is empty, the test keeps the expected_text that
// from_value gave it.
Result read_test_with(json::Value& v, StrategyTest& out, ExpectedTexts expected) {
  auto t = StrategyTest::from_value(std::move(v));
  if (!t) return std::unexpected(std::move(t.error()));
  out = std::move(*t);
  if (!expected.empty()) out.expected_text = expected.front();
  return {};
}

// Slice i goes to test i, so the span must run parallel to the array as read_test_value filled it.
// Tests past the span's end keep from_value's expected_text. The first failing test ends the read,
// with earlier tests already in out.
Result read_tests_with(json::Value& v, std::vector<StrategyTest>& out, ExpectedTexts expected) {
  if (!v.is_array()) return std::unexpected(json::value_invalid_type(v, "a sequence"));
  for (std::size_t i = 0; i < v.as_array().size(); ++i) {
    auto t = StrategyTest::from_value(std::move(v.as_array()[i]));
    if (!t) return std::unexpected(std::move(t.error()));
    out.push_back(std::move(*t));
    if (i < expected.size()) out.back().expected_text = expected[i];
  }
  return {};
}

// A test as the command's reader reads it: in object form its expected
// document is only checked and left in the text (null in its place).
std::expected<json::Value, json::Error> read_test_value(json::Reader& r, std::optional<std::string_view>& expected) {
  // Reset first, so a test that is no object, or has no "expected" member, carries no slice.
  expected.reset();
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c != '{') return r.read_value();
  json::Value test = json::Value::empty_object();
  auto ok = r.members([&](std::string_view key) -> Result {
    std::string name(key);
    if (auto colon = r.colon(); !colon) return colon;
    if (name == "expected") {
      if (auto at = r.peek_value(); !at) return std::unexpected(std::move(at.error()));
      // The slice is the text that skip_value consumes from here. For example,
      // `"expected":{"a":1}` gives `{"a":1}`.
      const std::string_view rest = r.rest();
      if (auto skipped = r.skip_value(); !skipped) return skipped;
      const std::string_view text = rest.substr(0, rest.size() - r.remaining());
      // A literal null stands for no expectation, and a later "expected" member replaces an
      // earlier one.
      if (text == "null")
        expected.reset();
      else
        expected = text;
      // The test still gets an "expected" key, holding null, so StrategyTest::from_value sees the
      // member.
      test.insert(std::move(name), json::Value());
      return {};
    }
    auto v = r.read_value();
    if (!v) return std::unexpected(std::move(v.error()));
    test.insert(std::move(name), std::move(*v));
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  return test;
}

// An envelope from the command's parts: its one required member `key` (read
// by read_key into out) and, where the envelope has datasets, "data" before
// it, as their byte order has them.
template <class T, class ReadKey>
Result read_parts(CommandParts& command, std::optional<json::Value>& member, std::string_view key, T& out,
                  ReadKey read_key, DatasetMap* data) {
  // The data fault is reported before the key is looked at. A command with bad data and no "test"
  // therefore reports the data fault.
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
      // A later member with the same key overwrites the earlier one, as a parsed object keeps the
      // last. "data" has no slot.
      std::optional<json::Value>* slot = key == "cmd"     ? &parts.cmd
                                         : key == "test"  ? &parts.test
                                         : key == "tests" ? &parts.tests
                                                          : nullptr;
      const bool data = key == "data";
      if (auto colon = r.colon(); !colon) return colon;
      if (data) {
        // The outer error is a syntax fault and ends the read. The inner result, even a fault, is
        // kept for from_parts.
        auto d = DatasetMap::read(r);
        if (!d) return std::unexpected(std::move(d.error()));
        parts.data = std::move(*d);
        return {};
      }
      if (slot == nullptr) return r.skip_value();
      if (slot == &parts.test) {
        auto v = read_test_value(r, parts.test_expected);
        if (!v) return std::unexpected(std::move(v.error()));
        *slot = std::move(*v);
        return {};
      }
      if (slot == &parts.tests) {
        // Cleared so that a repeated "tests" key leaves only its own slices. Each element then
        // appends one slot, so slot i belongs to element i.
        parts.tests_expected.clear();
        // A non-array value, or a failed peek, falls through to read_value below. In that case
        // tests_expected stays empty.
        if (auto at = r.peek_value(); at && *at == '[') {
          json::Array tests;
          auto each = r.elements([&]() -> Result {
            auto v = read_test_value(r, parts.tests_expected.emplace_back());
            if (!v) return std::unexpected(std::move(v.error()));
            tests.push_back(std::move(*v));
            return {};
          });
          if (!each) return each;
          *slot = json::Value(std::move(tests));
          return {};
        }
      }
      auto v = r.read_value();
      if (!v) return std::unexpected(std::move(v.error()));
      *slot = std::move(*v);
      return {};
    });
  } else {
    // A command that is no object is only checked as a value, and all of its parts stay empty.
    ok = r.skip_value();
  }
  if (ok) ok = r.finish();
  if (!ok) return std::unexpected(std::move(ok.error()));
  return parts;
}

std::expected<TestEnvelope, json::Error> TestEnvelope::from_parts(CommandParts&& command) {
  TestEnvelope env;
  const auto read = [&command](json::Value& v, StrategyTest& out) {
    return read_test_with(v, out, ExpectedTexts(&command.test_expected, 1));
  };
  if (auto ok = read_parts(command, command.test, "test", env.test, read, &env.data); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

std::expected<SuiteEnvelope, json::Error> SuiteEnvelope::from_parts(CommandParts&& command) {
  SuiteEnvelope env;
  const auto read = [&command](json::Value& v, std::vector<StrategyTest>& out) {
    return read_tests_with(v, out, command.tests_expected);
  };
  if (auto ok = read_parts(command, command.tests, "tests", env.tests, read, &env.data); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

std::expected<ListEnvelope, json::Error> ListEnvelope::from_parts(CommandParts&& command) {
  ListEnvelope env;
  // There are no slices and no DatasetMap here, so a faulty "data" member in a list command is
  // never reported.
  const auto read = [](json::Value& v, std::vector<StrategyTest>& out) { return read_tests_with(v, out, {}); };
  if (auto ok = read_parts(command, command.tests, "tests", env.tests, read, nullptr); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return env;
}

}  // namespace velmor::strategy_ci
