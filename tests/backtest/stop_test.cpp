// A run asks its stop hook every few thousand bars and inside a profile's
// long per-bar work; once the hook says stop the run ends with no result.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "backtest/request.hpp"
#include "backtest/strategy_fixture.hpp"

namespace velmor::backtest {
namespace stop_test {

// Counts its polls and says stop from poll `stop_at` on (0: never).
struct CountingHook {
  int polls = 0;
  int stop_at = 0;
  std::thread::id thread;
  bool foreign = false;  // polled on a thread other than the run's

  static bool poll(void* self) {
    auto& h = *static_cast<CountingHook*>(self);
    if (std::this_thread::get_id() != h.thread) h.foreign = true;
    ++h.polls;
    return h.stop_at != 0 && h.polls >= h.stop_at;
  }
  RunStop stop() {
    thread = std::this_thread::get_id();
    return {&poll, this};
  }
};

std::string request(const std::string& indicators, std::size_t bars) {
  return R"({"spec":{"symbol":"B","timeframe":"1m","indicators":)" + indicators +
         R"(,"entry":{"gt":["x",{"price":"close"}]},"exit":{"lt":["x",{"price":"close"}]},)"
         R"("sizing":{"type":"fixed_qty","qty":1}},"candles":)" +
         testing::candles_json(testing::ranged_bars(bars, {6.0, 0.21, 0.03, 0.5, 0.75, true})) + "}";
}

const std::string kSma = R"({"x":{"type":"Sma","params":[5]}})";

CodePath paths[] = {CodePath::Baseline, CodePath::Wide};

TEST(RunStop, HookSaysStopAfterSomePolls) {
  const std::string text = request(kSma, 40000);
  for (const CodePath path : paths) {
    RunScratch scratch;
    CountingHook hook;
    hook.stop_at = 3;
    auto r = run_request(text, scratch, path, hook.stop());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), core::BacktestError::stopped());
    EXPECT_EQ(r.error().display(), "run stopped");
    EXPECT_EQ(hook.polls, 3);  // the run ends at the poll that says stop
    EXPECT_FALSE(hook.foreign);
    // The scratch serves the next run as before.
    auto again = run_request(text, scratch, path);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::string(*again), *run_request(text));
  }
}

// Short bars ask about once per 4,096 of them; a hook that never says stop
// leaves the bytes as they are without one.
TEST(RunStop, NeverStoppingHookKeepsTheBytes) {
  const std::string text = request(kSma, 20000);
  const auto plain = run_request(text);
  ASSERT_TRUE(plain);
  for (const CodePath path : paths) {
    RunScratch scratch;
    CountingHook hook;
    auto r = run_request(text, scratch, path, hook.stop());
    ASSERT_TRUE(r);
    EXPECT_EQ(std::string(*r), *plain);
    EXPECT_EQ(hook.polls, 20000 / 4096);
  }
}

// A profile of 2^24 bins asks on every full bar before its passes over the
// bins: stopped there, the run never builds a histogram.
TEST(RunStop, ProfileWithHugeBinsAsksWithinEveryBar) {
  const std::string text = request(R"({"x":{"type":"ValueArea","params":[3,16777216,0.7]}})", 50);
  for (const CodePath path : paths) {
    RunScratch scratch;
    CountingHook hook;
    hook.stop_at = 1;
    auto r = run_request(text, scratch, path, hook.stop());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), core::BacktestError::stopped());
    EXPECT_EQ(hook.polls, 1);
  }
}

// Profiles whose bars are long but not that long: each full bar is charged
// its window and bins, and a wide candle's spread its bins, so that 30 bars
// ask (the bar count alone would not); the bytes are those of a run without
// a hook.
TEST(RunStop, LongProfileBarsAskAndKeepTheBytes) {
  const struct {
    const char* type;
    const char* params;
  } cases[] = {{"ValueArea", "[4,262144,0.7]"},
               {"HighLowVolumeNodes", "[4,262144]"},
               {"SinglePrints", "[4,262144]"},
               {"NakedPoc", "[4,262144]"}};
  for (const auto& c : cases) {
    const std::string text =
        request(R"({"x":{"type":")" + std::string(c.type) + R"(","params":)" + c.params + "}}", 30);
    const auto plain = run_request(text);
    ASSERT_TRUE(plain) << c.type;
    RunScratch scratch;
    CountingHook hook;
    auto r = run_request(text, scratch, CodePath::Baseline, hook.stop());
    ASSERT_TRUE(r) << c.type;
    EXPECT_EQ(std::string(*r), *plain) << c.type;
    EXPECT_GE(hook.polls, 1) << c.type;
    EXPECT_FALSE(hook.foreign) << c.type;
  }
}

}  // namespace
}  // namespace velmor::backtest
