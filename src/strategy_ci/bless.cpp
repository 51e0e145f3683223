#include "strategy_ci/bless.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

// A rounded number keeps its own form where the rounding is not finite.
void write_rounded_number(std::string& out, const json::Number& n) {
  const double r = round8(n.to_f64());
  if (std::isfinite(r)) {
    json::write_number(out, r);
    return;
  }
  json::write_value(out, json::Value(n));
}

// Writes each object's members as they come, then puts them in byte order
// of their keys where the text had another.
class RoundedWriter {
 public:
  RoundedWriter(std::string& out, std::string_view text) : out_(out), text_(text) {}

  bool run() {
    json::Reader r(text_);
    return value(r, 0) && r.finish().has_value();
  }

 private:
  struct Member {
    std::string_view key;  // in the text
    std::size_t begin;     // of `"key":value` in out_
    std::size_t end;
  };

  // The reader bounds the recursion.
  bool value(json::Reader& r, std::size_t depth) {
    auto c = r.peek_value();
    if (!c) return false;
    switch (*c) {
      case '{': return object(r, depth);
      case '[': {
        if (!r.begin_array()) return false;
        out_.push_back('[');
        bool first = true;
        for (bool comma = false;; comma = true) {
          auto more = r.next_element(first);
          if (!more) return false;
          if (!*more) break;
          if (comma) out_.push_back(',');
          if (!value(r, depth + 1)) return false;
        }
        out_.push_back(']');
        return r.end_array().has_value();
      }
      case 'n': {
        auto taken = r.take_null();
        if (!taken || !*taken) return false;
        json::write_null(out_);
        return true;
      }
      case 't':
      case 'f': {
        auto b = r.read_bool();
        if (!b) return false;
        json::write_bool(out_, *b);
        return true;
      }
      case '"': {
        auto s = r.read_str();
        if (!s) return false;
        json::write_string(out_, *s);
        return true;
      }
      default: {
        auto n = r.read_number("a number");
        if (!n) return false;
        write_rounded_number(out_, *n);
        return true;
      }
    }
  }

  bool object(json::Reader& r, std::size_t depth) {
    if (members_.size() <= depth) members_.resize(depth + 1);
    members_[depth].clear();
    const std::size_t open = out_.size();
    out_.push_back('{');
    // A key stands in the text and is written as it stands.
    const bool read = r.kept_members([&](std::string_view key) {
      if (out_.size() != open + 1) out_.push_back(',');
      const std::size_t begin = out_.size();
      json::write_string(out_, key);
      out_.push_back(':');
      if (!r.colon() || !value(r, depth + 1)) return false;
      members_[depth].push_back({key, begin, out_.size()});
      return true;
    });
    if (!read) return false;
    std::vector<Member>& m = members_[depth];
    const auto less = [](const Member& a, const Member& b) { return a.key < b.key; };
    if (!std::ranges::is_sorted(m, less)) {
      std::ranges::sort(m, less);
      moved_.assign(out_, open + 1);
      out_.resize(open + 1);
      for (std::size_t i = 0; i < m.size(); ++i) {
        if (i != 0) out_.push_back(',');
        out_.append(moved_, m[i].begin - open - 1, m[i].end - m[i].begin);
      }
    }
    // A repeated key keeps only its last value in a parsed object.
    if (std::ranges::adjacent_find(m, {}, &Member::key) != m.end()) return false;
    out_.push_back('}');
    return true;
  }

  std::string& out_;
  std::string_view text_;
  std::vector<std::vector<Member>> members_;  // per open object
  std::string moved_;                         // an object's members while they are put in order
};

// The test with the rounded result as its expectation.
StrategyTest blessed_test(const StrategyTest& test, const json::Value& result) {
  return StrategyTest{test.id,         test.strategy, test.dataset_ref, round_value(result), test.tolerances,
                      test.property_checks, test.fuzz,  std::nullopt};
}

}  // namespace

json::Value round_value(const json::Value& v) {
  if (v.is_number()) {
    const double r = round8(v.to_f64());
    return std::isfinite(r) ? json::Value::from_float(r) : v;
  }
  if (v.is_array()) {
    json::Array out;
    out.reserve(v.as_array().size());
    for (const json::Value& e : v.as_array()) out.push_back(round_value(e));
    return json::Value(std::move(out));
  }
  if (v.is_object()) {
    json::Object out;
    out.reserve(v.as_object().size());
    for (const json::Member& m : v.as_object()) out.emplace_back(m.first, round_value(m.second));
    return json::Value(std::move(out));
  }
  return v;
}

bool write_rounded(std::string& out, std::string_view text) { return RoundedWriter(out, text).run(); }

std::expected<StrategyTest, CiError> bless(const StrategyTest& test, const DatasetMap& data, StopCheck* stop) {
  const auto* candles = data.find(test.dataset_ref);
  if (candles == nullptr) return std::unexpected(CiError::data("missing dataset: " + test.dataset_ref));
  auto result = run_backtest(test.strategy, *candles, stop);
  if (!result) return std::unexpected(std::move(result.error()));
  return blessed_test(test, *result);
}

std::expected<std::string, CiError> bless_text(const StrategyTest& test, const DatasetMap& data, StopCheck* stop) {
  const auto* candles = data.find(test.dataset_ref);
  if (candles == nullptr) return std::unexpected(CiError::data("missing dataset: " + test.dataset_ref));
  RunBuffers buffers = RunBuffers::for_one_test();
  auto reply = run_backtest_text(test.strategy, *candles, buffers, stop);
  if (!reply) return std::unexpected(std::move(reply.error()));
  // Only the result text is read from here on.
  buffers.release_all_but_result();
  const std::string_view text(buffers.scratch.result);
  std::string out;
  // The rounded result is about as long as the result.
  reserve_text(out, text.size() + text.size() / 8 + 4096);
  if (test.write_json(out, [&](std::string& o) { return write_rounded(o, text); })) return out;
  auto result = json::parse(text);
  if (!result) return std::unexpected(CiError::from_json(std::move(result.error())));
  return blessed_test(test, *result).to_json();
}

}  // namespace velmor::strategy_ci
