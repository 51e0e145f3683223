/*
 * Tests dispatch_command, which turns one command text into one response text, or into none when a
 * stop check abandons the command. It covers JSON syntax errors with line and column, reading the
 * cmd word, list sorting ids, the nesting limit, and bless filling in the rounded run result. It
 * also covers StopCheck polling through CommandControl, which records the command word. Responses
 * are compared whole, so key order and number forms are part of every check. Bless expectations
 * are rebuilt from reference::run_backtest and round_value over the shared fixtures.
 */
#include "strategy_ci/session.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine_fixture.hpp"
#include "json/writer.hpp"
#include "strategy_ci/bless.hpp"
#include "strategy_ci/runner.hpp"
#include "reference.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace session_test {

// A command text and the exact response it must produce.
struct Case {
  std::string command;
  std::string response;
};

void expect_responses(std::initializer_list<Case> cases) {
  // Each mismatch names its command, so one failing case does not hide the rest.
  for (const auto& c : cases) EXPECT_EQ(dispatch_command(c.command), c.response) << c.command;
}

TEST(DispatchCommand, SyntaxErrorsCarryPositions) {
  // Columns are 1-based and point at the offending character, or are 0 when input ends at a line
  // start. The trailing x is at column 19, after the 17-character object and a space, and 1e400 is
  // reported at its last digit, column 12.
  expect_responses({
      {"", R"({"error":"json error: EOF while parsing a value at line 1 column 0","ok":false})"},
      {"   \n", R"({"error":"json error: EOF while parsing a value at line 2 column 0","ok":false})"},
      {R"({"cmd":"version"} x)", R"({"error":"json error: trailing characters at line 1 column 19","ok":false})"},
      {"{\"cmd\":\n  \"version\",\n  x}", R"({"error":"json error: key must be a string at line 3 column 3","ok":false})"},
      {R"({"cmd":"list",})", R"({"error":"json error: trailing comma at line 1 column 15","ok":false})"},
      {R"({"cmd":"li)", R"({"error":"json error: EOF while parsing a string at line 1 column 10","ok":false})"},
      {R"({"cmd":tru})", R"({"error":"json error: expected ident at line 1 column 11","ok":false})"},
      {R"({"cmd":1e400})", R"({"error":"json error: number out of range at line 1 column 12","ok":false})"},
  });
}

TEST(DispatchCommand, CommandWord) {
  // A cmd that is absent, null or not a string, or a document that is not an object, gives missing
  // cmd. An unmatched string is echoed back escaped, with no case folding or trimming. Unused keys
  // are ignored, and with a repeated cmd key the later one counts.
  expect_responses({
      {"{\"cmd\":\"version\"}  \n \n", R"({"version":"0.2.0"})"},
      {"[]", R"({"error":"bad spec: missing cmd","ok":false})"},
      {"{}", R"({"error":"bad spec: missing cmd","ok":false})"},
      {R"({"cmd":null})", R"({"error":"bad spec: missing cmd","ok":false})"},
      {R"({"cmd":5})", R"({"error":"bad spec: missing cmd","ok":false})"},
      {R"({"command":"list"})", R"({"error":"bad spec: missing cmd","ok":false})"},
      {R"("list")", R"({"error":"bad spec: missing cmd","ok":false})"},
      {R"({"cmd":"LIST"})", R"({"error":"bad spec: unknown cmd: LIST","ok":false})"},
      {R"({"cmd":""})", R"({"error":"bad spec: unknown cmd: ","ok":false})"},
      {R"({"cmd":" list"})", R"({"error":"bad spec: unknown cmd:  list","ok":false})"},
      {R"({"cmd":"a\"b\\c\u0001"})", R"({"error":"bad spec: unknown cmd: a\"b\\c\u0001","ok":false})"},
      {R"({"cmd":"run_test"})", R"({"error":"json error: missing field `test`","ok":false})"},
      {R"({"cmd":"run_suite","tests":[]})", R"({"results":[],"passed":0,"failed":0})"},
      {R"({"cmd":"version","tests":"junk"})", R"({"version":"0.2.0"})"},
      {R"({"cmd":"list","cmd":"version"})", R"({"version":"0.2.0"})"},
  });
}

TEST(DispatchCommand, List) {
  // ids are sorted by bytes ("" < "B" < "a" < "ab" < the UTF-8 bytes of é), and duplicates are
  // kept. Tests may be written as arrays; the two-element one is rejected with a message naming
  // seven.
  expect_responses({
      {R"({"cmd":"list","tests":[{"id":"b","strategy":{},"dataset_ref":"d"},{"id":"a","strategy":{},"dataset_ref":"d"},)"
       R"({"id":"b","strategy":null,"dataset_ref":"e"}]})",
       R"({"ids":["a","b","b"]})"},
      {R"({"cmd":"list","tests":[["ab",1,""],["a",1,""],["B",1,""],["\u00e9",1,""],["",1,""]]})",
       "{\"ids\":[\"\",\"B\",\"a\",\"ab\",\"\xc3\xa9\"]}"},
      {R"({"cmd":"list","tests":[]})", R"({"ids":[]})"},
      {R"({"cmd":"list","data":"junk","tests":[]})", R"({"ids":[]})"},
      {R"({"cmd":"list"})", R"({"error":"json error: missing field `tests`","ok":false})"},
      {R"({"cmd":"list","tests":[["a",{}]]})",
       R"({"error":"json error: invalid length 2, expected struct StrategyTest with 7 elements","ok":false})"},
  });
}

TEST(DispatchCommand, BlessReadingErrors) {
  // A missing test gives a json error, a missing dataset a data error, and a string in a candle's
  // price place a type error.
  expect_responses({
      {R"({"cmd":"bless"})", R"({"error":"json error: missing field `test`","ok":false})"},
      {R"({"cmd":"bless","test":{"id":"t","strategy":{},"dataset_ref":"d"}})",
       R"({"error":"data error: missing dataset: d","ok":false})"},
      {R"({"cmd":"bless","test":{"strategy":{},"dataset_ref":"d"},"data":{"d":[[1,"x",1,1,1]]}})",
       R"({"error":"json error: invalid type: string \"x\", expected f64","ok":false})"},
  });
}

// An extra key holding arrays: the command object and the arrays together
// make `levels` levels of nesting.
std::string nested_command(int levels) {
  std::string text = R"({"cmd":"version","x":)";
  // levels - 1 opening brackets then as many closing, so levels must be at least 1.
  text.append(static_cast<std::size_t>(levels - 1), '[');
  text.append(static_cast<std::size_t>(levels - 1), ']');
  text += "}";
  return text;
}

TEST(DispatchCommand, NestingLimit) {
  // 127 levels are accepted. At 128, the 21-character prefix plus 127 brackets puts the bracket
  // that opens level 128 at column 148.
  EXPECT_EQ(dispatch_command(nested_command(127)), R"({"version":"0.2.0"})");
  EXPECT_EQ(dispatch_command(nested_command(128)),
            R"({"error":"json error: recursion limit exceeded at line 1 column 148","ok":false})");
}

using testing::CANDLES;
using testing::parse_ok;
using testing::STRATEGY;
using testing::STRATEGY_SORTED;

std::string bless_command(const std::string& extra) {
  // extra is spliced inside the test object after dataset_ref, so callers can add or replace test
  // fields.
  return std::string(R"({"cmd":"bless","test":{"id":"t1","strategy":)") + STRATEGY + R"(,"dataset_ref":"d")" + extra +
         R"(},"data":{"d":)" + CANDLES + "}}";
}

std::string blessed_expected() {
  auto data = DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + CANDLES + "}"));
  auto result = reference::run_backtest(parse_ok(STRATEGY), *data->find("d"));
  EXPECT_TRUE(result.has_value());
  // On a failed reference run the failure is recorded and an empty text returned, so the
  // comparison fails as well.
  return result ? json::to_json(reference::round_value(*result)) : std::string();
}

TEST(BlessCommand, FillsInTheRoundedRunResult) {
  const std::string expected = blessed_expected();
  const std::string response = dispatch_command(bless_command(""));
  // The test comes back with its strategy keys sorted, expected filled in, and empty tolerances
  // and property_checks added.
  EXPECT_EQ(response, std::string(R"({"id":"t1","strategy":)") + STRATEGY_SORTED + R"(,"dataset_ref":"d","expected":)" +
                          expected + R"(,"tolerances":{},"property_checks":[]})");
  // Integers come back as floats; round8 is not exact for every large time.
  for (const char* piece : {R"("schema_version":1.0)", R"("num_trades":1.0)", R"("time":1700000000000.0})",
                            R"("time":1700000120000.0002})", R"("initial_capital":10000.0)"}) {
    EXPECT_NE(expected.find(piece), std::string::npos) << piece;
  }
  // Every call gives the same text.
  EXPECT_EQ(dispatch_command(bless_command("")), response);
}

TEST(BlessCommand, ReplacesAnOldExpectationAndKeepsChecksAndPlan) {
  const std::string extra =
      R"(,"expected":{"metrics":{"pnl":5}},"tolerances":{"*":["abs",1]},)"
      R"("property_checks":[["pnl_ge",1000],["monotone_equity"]],"fuzz":[1,2,["jitter",0.5]])";
  const std::string response = dispatch_command(bless_command(extra));
  // The old expected is replaced. Tolerances, checks and fuzz given as arrays come back as objects
  // with named fields, floats gain a fraction (1 becomes 1.0), and fuzz seed and runs stay
  // integers.
  EXPECT_EQ(response, std::string(R"({"id":"t1","strategy":)") + STRATEGY_SORTED + R"(,"dataset_ref":"d","expected":)" +
                          blessed_expected() +
                          R"(,"tolerances":{"*":{"kind":"abs","value":1.0}},"property_checks":[)"
                          R"({"kind":"pnl_ge","value":1000.0},{"kind":"monotone_equity"}],)"
                          R"("fuzz":{"seed":1,"runs":2,"perturbation":{"kind":"jitter","amount":0.5}}})");
}

TEST(BlessCommand, EngineFailuresAreBacktestErrors) {
  const std::string data = std::string(R"("data":{"d":)") + CANDLES + "}}";
  expect_responses({
      {R"({"cmd":"bless","test":{"id":"t","strategy":)" + std::string(STRATEGY) + R"(,"dataset_ref":"d"},"data":{"d":[]}})",
       R"({"error":"backtest error: invalid input data: no candles","ok":false})"},
      // The engine reads the request text the bridge wrote: its message has a position in it.
      {R"({"cmd":"bless","test":{"id":"t","strategy":{"b":1},"dataset_ref":"d"},)" + data,
       R"({"error":"backtest error: invalid strategy spec: missing field `symbol` at line 1 column 467","ok":false})"},
  });
}

// A stop check that says stop after a number of polls abandons a command of
// four billion fuzz runs (no response); a check that never says stop
// leaves every response as it was. The control learns the command word.
TEST(DispatchCommand, StopCheckAbandonsLongCommands) {
  const std::string test = std::string(R"({"id":"t","dataset_ref":"d","strategy":)") + testing::STRATEGY +
                           R"(,"property_checks":[["pnl_ge",0]],"fuzz":[1,4294967295,["jitter",0.01]]})";
  const std::string data = std::string(R"("data":{"d":)") + testing::CANDLES + "}";
  const std::string commands[] = {R"({"cmd":"run_test","test":)" + test + "," + data + "}",
                                  R"({"cmd":"run_suite","tests":[)" + test + "," + test + "," + test + "]," + data +
                                      "}"};
  for (const std::string& command : commands) {
    int polls = 0;
    // The check counts polls and says stop from the eleventh on.
    StopCheck stop([&] { return ++polls > 10; });
    CommandControl control;
    control.stop = &stop;
    EXPECT_EQ(dispatch_command(command, control), std::nullopt);
    EXPECT_TRUE(stop.stopped());
    // The first 8 characters are {"cmd":", so the recorded word must equal the word written in the
    // command.
    EXPECT_EQ(control.word, command.substr(8, control.word.size()));
  }

  // The same suite with 7 runs in place of 4294967295, short enough to finish.
  const std::string short_suite = R"({"cmd":"run_suite","tests":[)" +
                                  test.substr(0, test.find("4294967295")) + "7" +
                                  test.substr(test.find("4294967295") + 10) + "]," + data + "}";
  StopCheck never([] { return false; });
  CommandControl control;
  control.stop = &never;
  // A check that never says stop gives the same response as a call with no control at all.
  EXPECT_EQ(dispatch_command(short_suite, control), dispatch_command(short_suite));
  EXPECT_EQ(control.word, "run_suite");
  CommandControl unknown;
  EXPECT_EQ(dispatch_command(R"({"cmd":"nope"})", unknown), R"({"error":"bad spec: unknown cmd: nope","ok":false})");
  // An unknown command word is not recorded.
  EXPECT_EQ(unknown.word, "");
}

// One long run is stopped from within: the check is asked every few
// thousand bars, so a command of a single run ends at the poll that says
// stop, with no response, for each command word that runs the engine.
TEST(DispatchCommand, StopCheckReachesIntoOneRun) {
  std::string candles = "[";
  // 30000 bars a minute apart, with close cycling through 100 to 106 between a high of 110 and a
  // low of 90: one long run.
  for (int i = 0; i < 30000; ++i) {
    const std::string c = std::to_string(100 + i % 7);
    candles += (i ? ",[" : "[") + std::to_string(60 * i) + "," + c + ",110,90," + c + ",1]";
  }
  candles += "]";
  const std::string test =
      std::string(R"({"id":"t","dataset_ref":"d","strategy":)") + testing::STRATEGY + R"(,"property_checks":[]})";
  const std::string data = R"("data":{"d":)" + candles + "}";
  const std::string commands[] = {R"({"cmd":"run_test","test":)" + test + "," + data + "}",
                                  R"({"cmd":"bless","test":)" + test + "," + data + "}",
                                  R"({"cmd":"run_suite","tests":[)" + test + "]," + data + "}"};
  for (const std::string& command : commands) {
    int polls = 0;
    const int stop_at = command.starts_with(R"({"cmd":"run_suite")") ? 3 : 2;  // a suite asks before its test too
    StopCheck stop([&] { return ++polls >= stop_at; });
    CommandControl control;
    control.stop = &stop;
    EXPECT_EQ(dispatch_command(command, control), std::nullopt) << command.substr(0, 20);
    // polls equals stop_at exactly, so the check is not asked again after it said stop.
    EXPECT_EQ(polls, stop_at) << command.substr(0, 20);

    StopCheck never([] { return false; });
    CommandControl go_on;
    go_on.stop = &never;
    const auto answered = dispatch_command(command, go_on);
    ASSERT_TRUE(answered);
    // The same command with a never-stopping check must finish with exactly the uncontrolled
    // response.
    EXPECT_EQ(*answered, dispatch_command(command));
  }
}

}  // namespace
}  // namespace velmor::strategy_ci
