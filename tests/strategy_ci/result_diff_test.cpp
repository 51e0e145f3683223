// The one walk of a result text against the reference ways through parsed
// trees, on generated documents: the comparison against the merge of two
// path maps (the expected side with every kind of odd key), the rounding
// against the rounded tree, the scan against the path map's findings.
#include "strategy_ci/result_diff.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "json/writer.hpp"
#include "reference.hpp"
#include "strategy_ci/bless.hpp"
#include "strategy_ci/property_check.hpp"
#include "strategy_ci/tolerance_spec.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace result_diff_test {

using testing::parse_ok;

// Documents over a small vocabulary, so that the two sides meet often.
class Gen {
 public:
  explicit Gen(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

  std::size_t below(std::size_t n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state_ >> 33) % n;
  }

  // A result of the engine's kind: an object, plain keys, none repeated.
  std::string result(int depth) { return value(depth, false, 4); }
  // The result with a few keys renamed (to odd ones or to others) and a few
  // numbers changed.
  std::string perturbed(std::string text) {
    for (std::size_t n = 1 + below(3); n > 0; --n) {
      std::vector<std::size_t> ends;  // of keys: the '"' before ':'
      for (std::size_t at = text.find("\":"); at != std::string::npos; at = text.find("\":", at + 1)) ends.push_back(at);
      if (ends.empty()) break;
      const std::size_t end = ends[below(ends.size())];
      const std::size_t begin = text.rfind('"', end - 1) + 1;
      text.replace(begin, end - begin, key(true));
    }
    for (const std::string_view from : {":1,", ":1}", ":2,", ":1.5}"})
      if (const std::size_t at = text.find(from); at != std::string::npos && below(2) == 0)
        text.replace(at + 1, from.size() - 2, "1.25");
    return text;
  }
  // An expected document: keys of every kind, mostly an object.
  std::string expected(int depth) { return value(depth, true, below(4) == 0 ? below(9) : 4); }

 private:
  std::string number() {
    static const char* const forms[] = {"0",    "1",         "2",     "1.5",  "-0.0", "1e300",          "-1e301",
                                        "1e-9", "2.5e-8",    "-3",    "7E0",  "1.00000001", "40119084.35692091",
                                        "40119084.356920905", "18446744073709551615", "-9223372036854775808"};
    return forms[below(std::size(forms))];
  }
  std::string key(bool odd) {
    static const char* const plain[] = {"a", "b", "c", "equity", "pnl", "metrics"};
    static const char* const strange[] = {"a.b", "a[0]", "", "b.c", "[0]", "a]", "\\u0061", "a.", ".a",
                                          "a[1].b", "a..b", "metrics.pnl", "equity[0].equity", "a\\u002eb", "a["};
    if (odd && below(3) == 0) return strange[below(std::size(strange))];
    return plain[below(std::size(plain))];
  }
  std::string value(int depth, bool odd) { return value(depth, odd, depth <= 0 ? below(4) : below(9)); }
  std::string value(int depth, bool odd, std::size_t kind) {
    switch (kind) {
      case 0:
      case 1: return number();
      case 2: return below(2) == 0 ? "null" : "\"s\"";
      case 3: return below(2) == 0 ? "true" : number();
      case 4:
      case 5:
      case 6: {
        std::string out = "{";
        std::vector<std::string> used;
        for (std::size_t n = below(5); n > 0; --n) {
          std::string k = key(odd);
          if (!odd && std::ranges::find(used, k) != used.end()) continue;
          used.push_back(k);
          if (out.size() > 1) out += ',';
          out += '"' + k + "\":" + value(depth - 1, odd);
        }
        return out + "}";
      }
      default: {
        std::string out = "[";
        for (std::size_t n = below(4); n > 0; --n) {
          if (out.size() > 1) out += ',';
          out += value(depth - 1, odd);
        }
        return out + "]";
      }
    }
  }

  std::uint64_t state_;
};

TEST(DiffResult, GeneratedDocumentsAsTheMergeOfPathMaps) {
  const char* const tolerance_texts[] = {"{}", R"({"*":["abs",0.5]})", R"({"a[*]":["rel",0.1],"a.b":["abs",1]})",
                                         R"({"*":["abs",-1]})", R"({"equity[*]":["abs",1e300]})"};
  std::vector<ToleranceMap> tolerances;
  for (const char* t : tolerance_texts) tolerances.push_back(*read_tolerances(parse_ok(t)));
  Gen gen(7);
  for (int i = 0; i < 20000; ++i) {
    const std::string result = gen.result(3);
    // Most of the time the expectation starts from the result itself.
    const std::size_t how = gen.below(4);
    const std::string expected = how == 0 ? gen.expected(3) : how == 1 ? result : gen.perturbed(result);
    const ToleranceMap& t = tolerances[gen.below(tolerances.size())];
    ResultScan scan({});
    ASSERT_EQ(diff_result(expected, result, t, scan), reference::diff_results(parse_ok(expected), parse_ok(result), t))
        << expected << " against " << result;
  }
}

// Expected documents nested up to the reader's limit, against shallow and
// deep results.
TEST(DiffResult, DeepDocuments) {
  const auto nest = [](std::size_t n, const std::string& open, const std::string& leaf, const std::string& close) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += open;
    out += leaf;
    for (std::size_t i = 0; i < n; ++i) out += close;
    return out;
  };
  for (const std::size_t n : {1u, 60u, 126u}) {
    const std::string docs[] = {nest(n, R"({"a":)", "1", "}"), nest(n, "[", "1", "]"),
                                nest(n / 2, R"({"a":[)", "2", "]}"),
                                R"({"a":{"a":1}})", R"({"a":[1,{"a":2}]})"};
    for (const std::string& expected : docs) {
      for (const std::string& result : docs) {
        if (result.front() != '{') continue;  // the engine writes an object
        ResultScan scan({});
        EXPECT_EQ(diff_result(expected, result, ToleranceMap{}, scan),
                  reference::diff_results(parse_ok(expected), parse_ok(result), ToleranceMap{}))
            << n;
      }
    }
  }
}

TEST(WriteRounded, GeneratedDocumentsAsTheRoundedTree) {
  Gen gen(11);
  for (int i = 0; i < 5000; ++i) {
    const std::string text = gen.below(2) == 0 ? gen.result(4) : gen.expected(4);
    std::string out;
    write_rounded(out, text);
    ASSERT_EQ(out, json::to_json(reference::round_value(parse_ok(text)))) << text;
  }
}

TEST(ResultScan, GeneratedResultsAsThePathMap) {
  std::vector<Property> checks;
  for (const char* p : {R"(["no_nan"])", R"(["monotone_equity"])", R"(["pnl_ge", 0])", R"(["sharpe_ge", 0])",
                        R"(["field_in_range", "a.b", 0, 1])", R"(["field_in_range", "equity[0].equity", 0, 1])",
                        R"(["field_in_range", "a[1]", 0, 1])"})
    checks.push_back(*Property::from_value(parse_ok(p)));
  Gen gen(13);
  for (int i = 0; i < 5000; ++i) {
    const std::string text = gen.result(4);
    ResultScan scan(checks);
    TextWalk walk(text);
    walk.walk(walk.root(), scan);
    scan.finish();
    const reference::MapFindings want = reference::map_findings(checks, parse_ok(text));
    for (std::size_t k = 2; k < checks.size(); ++k) ASSERT_EQ(scan.metric(k), want.metrics[k]) << text;
    ASSERT_EQ(scan.first_bad(), want.first_bad) << text;
    ASSERT_EQ(scan.engine_curve().size(), want.engine.size()) << text;
    for (std::size_t k = 0; k < want.engine.size(); ++k) {
      ASSERT_EQ(scan.engine_curve()[k].index, want.engine[k].index) << text;
      ASSERT_EQ(scan.engine_curve()[k].value, want.engine[k].value) << text;
    }
  }
}

}  // namespace result_diff_test
}  // namespace velmor::strategy_ci
