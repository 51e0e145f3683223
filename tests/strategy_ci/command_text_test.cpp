// The command read from its text (no tree of candles, of unknown members or
// of expected documents; results compared and rounded in one walk) against
// the reference ways through parsed trees: the same outcome, error texts
// included.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "json/writer.hpp"
#include "strategy_ci/bless.hpp"
#include "strategy_ci/envelope.hpp"
#include "strategy_ci/result_diff.hpp"
#include "strategy_ci/tolerance_spec.hpp"
#include "reference.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace command_text_test {

using testing::parse_ok;

// What a test envelope reads as, or its error, both ways.
std::string tree_way(const std::string& text) {
  auto parsed = json::parse(text);
  if (!parsed) return "syntax: " + parsed.error().display();
  auto env = reference::test_envelope(std::move(*parsed));
  if (!env) return env.error().display();
  std::string out = env->test.to_json();
  for (const auto& [name, candles] : env->data.entries()) {
    out += " " + name + ":";
    for (const core::Candle& c : candles)
      out += std::to_string(c.time) + "," + json::number_text(c.open) + "," + json::number_text(c.high) + "," +
             json::number_text(c.low) + "," + json::number_text(c.close) + "," + json::number_text(c.volume) + ";";
  }
  return out;
}

std::string text_way(const std::string& text) {
  auto parts = CommandParts::read(text);
  if (!parts) return "syntax: " + parts.error().display();
  auto env = TestEnvelope::from_parts(std::move(*parts));
  if (!env) return env.error().display();
  // The expected document left in the text reads as the tree would have it.
  if (env->test.expected_text) env->test.expected = parse_ok(*env->test.expected_text);
  std::string out = env->test.to_json();
  for (const auto& [name, candles] : env->data.entries()) {
    out += " " + name + ":";
    for (const core::Candle& c : candles)
      out += std::to_string(c.time) + "," + json::number_text(c.open) + "," + json::number_text(c.high) + "," +
             json::number_text(c.low) + "," + json::number_text(c.close) + "," + json::number_text(c.volume) + ";";
  }
  return out;
}

TEST(CommandParts, ReadsAsTheParsedCommand) {
  const std::string test = R"("test":{"id":"t","strategy":{"s":1},"dataset_ref":"d","expected":{"b":[1,{"x":2}],"a":-0}})";
  const std::vector<std::string> cases = {
      // candle shapes: positional, keys in field order, in byte order, other orders, volume left out
      R"({"cmd":"bless",)" + test + R"(,"data":{"d":[[60,1,2,0.5,1.5,10],[120,1,2,0.5,1.5]]}})",
      R"({"data":{"d":[{"time":60,"open":1,"high":2,"low":0.5,"close":1.5,"volume":3}]},)" + test + "}",
      R"({"data":{"d":[{"close":1.5,"high":2,"low":0.5,"open":1,"time":60}]},)" + test + "}",
      R"({"data":{"d":[{"open":1,"time":-60,"high":2,"close":1.5,"low":0.5,"x":[1]}]},)" + test + "}",
      R"({"data":{"d":[ [ 60 , 1e2 , 2 , 0.5 , 1.5 ] ]},)" + test + "}",
      // repeated names and keys: the last one is read
      R"({"data":{"b":[[1,1,1,1,1]],"a":[[2,2,2,2,2]],"b":[[3,3,3,3,3]]},)" + test + R"(,"test":{"id":"u","strategy":{},"dataset_ref":"d","expected":5,"expected":null}})",
      R"({"data":{"d":[[60,1,1,1,1,1,1]]},"data":{"d":[]},)" + test + "}",
      R"({"data":{"d":[[1,1,1,1,1]],"d":[{"time":1.5}]},)" + test + "}",
      // value faults in the data: the first one in byte order of the names
      R"({"data":{"z":[[1,1,1,1,"x"]],"a":[[60.5,1,1,1,1]]},)" + test + "}",
      R"({"data":{"d":[[9223372036854775808,1,1,1,1]]},)" + test + "}",
      // a common shape whose time is no i64
      R"({"data":{"d":[[1,1,1,1,1],{"time":1e3,"open":1,"high":1,"low":1,"close":1}]},)" + test + "}",
      R"({"data":{"d":[{"close":1,"high":1,"low":1,"open":1,"time":-1.5,"volume":2}]},)" + test + "}",
      R"({"data":{"d":[[18446744073709551615,1,1,1,1,1]]},)" + test + "}",
      R"({"data":{"d":[[60,1,1,1]]},)" + test + "}",
      R"({"data":{"d":[[60,1,1,1,1],{"time":1,"open":1}],"e":5},)" + test + "}",
      R"({"data":{"d":{"x":1}},)" + test + "}",
      R"({"data":[],)" + test + "}",
      R"({"data":null})",
      // a value fault comes after the syntax fault that follows it
      R"({"data":{"d":[["x",1,1,1,1]]},)" + test + R"(,"junk":[1,2,}])",
      R"({"data":{"d":[[1,1,1,1,1]]},"test":{"id":"t","strategy":{},"dataset_ref":"d","expected":[1,2})",
      R"({"test":{"id":1,"strategy":{},"dataset_ref":"d","expected":{"a":1}},"unknown":{"deep":[[[[]]]]}})",
      R"({"test":["t",{},"d",{"a":1}]})",
      R"({"test":{"strategy":{},"dataset_ref":"d","expected":{}}})",
      R"({"test":)",
      R"(  )",
  };
  for (const std::string& text : cases) EXPECT_EQ(text_way(text), tree_way(text)) << text;
}

// Damaged commands (bytes replaced, dropped or repeated) give the same
// outcome both ways: the messages of syntax and value faults included.
TEST(CommandParts, DamagedTextsReadAsTheParsedCommand) {
  const std::string seeds[] = {
      R"({"cmd":"run_test","data":{"d":[[60,1,2,0.5,1.5,10],{"time":120,"open":1,"high":2,"low":0.5,"close":1.5}],)"
      R"("e":[{"close":1,"high":2,"low":0.5,"open":1,"time":1,"volume":2}]},"test":{"id":"t","strategy":{"s":[1]},)"
      R"("dataset_ref":"d","expected":{"m":{"pnl":1.5},"eq":[{"t":1,"e":-2e3}]},"tolerances":{}},"x":[true,null]})",
  };
  const char bytes[] = "{}[]\",:0123456789.-+eEtrufalsn \\u";
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state >> 33);
  };
  for (const std::string& seed : seeds) {
    for (int i = 0; i < 3000; ++i) {
      std::string text = seed;
      for (int edits = 1 + static_cast<int>(next() % 3); edits > 0; --edits) {
        const std::size_t at = next() % text.size();
        switch (next() % 3) {
          case 0: text[at] = bytes[next() % (sizeof bytes - 1)]; break;
          case 1: text.erase(at, 1 + next() % 4); break;
          default: {
            const std::string piece = text.substr(at, 1 + next() % 6);
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
            break;
          }
        }
        if (text.empty()) text.push_back('{');
      }
      ASSERT_EQ(text_way(text), tree_way(text)) << text;
    }
  }
}

TEST(CommandParts, NestingLimitOfSkippedMembersHolds) {
  const std::string deep = std::string(127, '[') + std::string(127, ']');
  const std::string too_deep = std::string(128, '[') + std::string(128, ']');
  for (const std::string& junk : {deep, too_deep}) {
    const std::string text = R"({"cmd":"version","junk":)" + junk + "}";
    EXPECT_EQ(text_way(text), tree_way(text));
  }
}

// The rounded text equals the rounded tree written out.
TEST(WriteRounded, AsTheRoundedTree) {
  for (const char* text : {R"({"b":1.123456789,"a":[1,-2,3.5e300,"s",true,null,{"z":0.1,"y":{"q":1e-9}}]})",
                           R"([18446744073709551615,-9223372036854775808,1.7976931348623157e308])",
                           R"("x")", R"({})", R"({"a":{},"a\u0062":1})", R"({"a":1,"a":2})", R"( [ ] )"}) {
    std::string out;
    write_rounded(out, text);
    EXPECT_EQ(out, json::to_json(reference::round_value(parse_ok(text)))) << text;
  }
}

// The one walk gives the entries of the merge of two path maps, with the
// expected document's odd keys (escaped, repeated, empty, holding '.', '['
// or ']') taken as the map has them.
TEST(DiffResult, AsTheMergeOfPathMaps) {
  struct Case {
    const char* expected;
    const char* result;
  };
  const Case cases[] = {
      {R"({"m":{"pnl":1.0,"sharpe":2},"eq":[{"t":1,"e":10},{"t":2,"e":11}]})",
       R"({"m":{"sharpe":2.5,"pnl":1.0},"eq":[{"e":10,"t":1},{"e":12,"t":2},{"e":1,"t":3}]})"},
      {R"({"a":[1,2,3],"b":{"c":1},"d":5,"e":"s"})", R"({"a":[1],"b":7,"d":{"x":1},"f":null,"e":3})"},
      {R"({"eq":[{"t":1,"e":10}],"b":1,"b":2})", R"({"b":2,"eq":[{"t":1,"e":10.00000001}]})"},
      {R"(7)", R"([7])"},
      {R"({"z":[{"b":1,"a":2},{"b":3,"a":4}],"m":{"x":[1,2],"y":{"q":0.5}},"n":1})",
       R"({"n":1,"m":{"y":{"q":0.6},"x":[1]},"z":[{"a":2,"b":1},{"a":4,"b":3},{"a":5}]})"},
      {R"({"eq":[{"e":1},{"e":2},{"e":3}],"s":"a\"]}","w":[[1,2],[3]]})",
       R"({"eq":[{"e":1,"f":9}],"w":[[1],[3,4],[5]],"s":"b"})"},
      {R"({"a":[1,{"b":2}],"c":{"d":1},"e":[1],"f":"s","g":null})",
       R"({"a":[{"b":2},1],"c":[1,2],"e":{"x":1},"f":1,"g":2})"},
      {R"({"a":{"b":[1,{"c":2}]},"x":5,"a":{"b":[3]}})", R"({"a":{"b":[3,4]},"x":5})"},
      // A key holding '.', '[' or ']' lands where its path leads and counts
      // over the plain keys' leaf there, which comes first in walk order.
      {R"({"a":{"x.y":1}})", R"({"b":1})"},
      {R"({"a.b":1})", R"({"a":{"b":1}})"},
      {R"({"a.b":1,"a":{"b":2,"c":3}})", R"({"a":{"b":1,"c":4}})"},
      {R"({"a":{"b":{"c":1}},"a.b":{"c":2},"a.b.c":3})", R"({"a":{"b":{"c":3}}})"},
      {R"({"a":{"b.c":1},"a.b":{"c":2}})", R"({"a":{"b":{"c":2}}})"},
      {R"({"a[1]":7,"a":[1,2,3],"a[5]":1})", R"({"a":[1,2,3]})"},
      {R"({"a":[1,{"b[0]":4}],"a[1].b":[5]})", R"({"a":[1,{"b":[5]}]})"},
      {R"({"a]":1,"[0]":2,"a..b":3,"a.":{"b":4},".a":5})", R"({"a":{"b":3}})"},
      {R"({"x":{"a.b":1},"x.a":{"b":2}})", R"({"x":{"a":{"b":9}}})"},
      {R"({"a":{"b":5},"a.b":{"c":1}})", R"({"a":{"b":{"c":1}}})"},
      // The top-level empty key comes first: its leaves sit at the top and
      // the plain keys' leaves count over them.
      {R"({"":{"b":1,"c":2},"b":3})", R"({"b":3,"c":2})"},
      {R"({"":{"":{"a.b":1}},"a":{"b":2}})", R"({"a":{"b":1}})"},
      {R"({"":5,"a":{"":6}})", R"({"a":{"x":1}})"},
      // Escaped and repeated keys.
      {R"({"\u0061":1,"a":2})", R"({"a":2})"},
      {R"({"a":1,"\u0061":2})", R"({"a":2})"},
      {R"({"a":[{"\u0062":1}]})", R"({"a":[{"b":1}]})"},
      {R"({"a\u002eb":1,"a":{"b":3}})", R"({"a":{"b":1}})"},
      {R"({"a":{"b":1},"a":{"c":2},"a.b":3})", R"({"a":{"b":3,"c":2}})"},
  };
  const ToleranceMap tolerances = *read_tolerances(parse_ok(R"({"m.sharpe":{"kind":"abs","value":0.1}})"));
  for (const Case& c : cases) {
    ResultScan scan({});
    EXPECT_EQ(diff_result(c.expected, c.result, tolerances, scan),
              reference::diff_results(parse_ok(c.expected), parse_ok(c.result), tolerances))
        << c.expected << " against " << c.result;
  }
}

}  // namespace
}  // namespace velmor::strategy_ci
