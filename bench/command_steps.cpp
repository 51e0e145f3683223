// One module command split into its steps, each timed on its own (best of
// `repeat`), beside run_request on the same request and the whole command.
//
//   command_steps <command file> [repeat]
//
// Steps that a command takes in one walk are timed together: for bless the
// result is read back, rounded and written in the answer step; for run_test
// it is read back and compared, and what the property checks read gathered,
// in the read_back step, and "compare" is the property checks themselves.
//
// Prints one JSON line: per step its CPU seconds and how far it raised the
// process's peak RSS (bytes, first repetition), run_request's CPU seconds
// (a fresh scratch, as a command has) and the whole dispatch's.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/request.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "strategy_ci/bless.hpp"
#include "strategy_ci/envelope.hpp"
#include "strategy_ci/property_check.hpp"
#include "strategy_ci/result_diff.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/session.hpp"
#include "strategy_ci/test_run.hpp"

namespace {

using namespace velmor;
using namespace velmor::strategy_ci;

double cpu_now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Lowers the high-water mark to the present RSS (Linux), so that reading
// the command file does not hide the first step's peak.
void reset_peak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// The RSS high-water mark (VmHWM; ru_maxrss also holds a parent's peak).
long peak_now() {
  long kb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    std::fclose(f);
  }
  return kb * 1024L;
}

struct Step {
  const char* name;
  double cpu = std::numeric_limits<double>::infinity();
  long rss = -1;
};

struct Steps {
  std::vector<Step> steps;
  bool first = true;
  double t = 0;
  long p = 0;
  std::size_t at = 0;
  void start() {
    at = 0;
    p = peak_now();
    t = cpu_now();
  }
  void lap(const char* name) {
    const double now = cpu_now();
    const long peak = peak_now();
    if (steps.size() <= at) steps.push_back({name});
    steps[at].cpu = std::min(steps[at].cpu, now - t);
    if (first) steps[at].rss = peak - p;
    ++at;
    p = peak;
    t = cpu_now();
  }
};

[[noreturn]] void fail(std::string_view what) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
  std::exit(1);
}

// The steps of bless, run_test and run_suite (one test) as the session
// takes them: the command read from its text (the candles straight from it),
// the tests from their values, the request written and run, the result read
// back and compared in one walk (for bless: written, rounded, into the
// answer), the property checks, the answer.
void one_pass(std::string_view text, Steps& s) {
  s.start();
  auto parts = CommandParts::read(text);
  if (!parts) fail("parse");
  s.lap("parse");
  const std::string word = parts->cmd->as_string();
  StrategyTest test;
  DatasetMap data;
  if (word == "run_suite") {
    auto env = SuiteEnvelope::from_parts(std::move(*parts));
    if (!env) fail("read");
    test = std::move(env->tests.at(0));
    data = std::move(env->data);
  } else {
    auto env = TestEnvelope::from_parts(std::move(*parts));
    if (!env) fail("read");
    test = std::move(env->test);
    data = std::move(env->data);
  }
  s.lap("read");
  const auto* candles = data.find(test.dataset_ref);
  RunBuffers buffers = RunBuffers::for_one_test();
  write_run_request(buffers.request, test.strategy, *candles);
  s.lap("write_request");
  auto reply = backtest::run_request(buffers.request, buffers.scratch);
  if (!reply) fail("run");
  s.lap("run_request");
  std::string answer;
  if (word == "bless") {
    s.lap("read_back");
    s.lap("compare");
    test.write_json(answer, [&](std::string& o) { write_rounded(o, *reply); });
    s.lap("answer");
  } else {
    TestResult out;
    ResultScan scan(test.property_checks);
    std::string written;
    if (!test.expected_text) written = json::to_json(*test.expected);
    out.diff = diff_result(test.expected_text ? *test.expected_text : written, *reply, test.tolerances, scan);
    scan.finish();
    s.lap("read_back");
    out.property_results = check_properties(test.property_checks, scan);
    s.lap("compare");
    out.id = test.id;
    out.write_json(answer);
    s.lap("answer");
  }
  s.first = false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) fail("usage: command_steps <command file> [repeat]");
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 3;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Steps steps;
  reset_peak();
  for (int i = 0; i < repeat; ++i) one_pass(text, steps);

  // run_request alone on the same request, a fresh scratch each time.
  std::string request;
  {
    auto parts = CommandParts::read(text);
    const bool suite = parts->cmd->as_string() == "run_suite";
    StrategyTest test;
    DatasetMap data;
    if (suite) {
      auto env = SuiteEnvelope::from_parts(std::move(*parts));
      test = std::move(env->tests.at(0));
      data = std::move(env->data);
    } else {
      auto env = TestEnvelope::from_parts(std::move(*parts));
      test = std::move(env->test);
      data = std::move(env->data);
    }
    write_run_request(request, test.strategy, *data.find(test.dataset_ref));
  }
  // The two are taken in turns, so that both meet the same conditions.
  double run = std::numeric_limits<double>::infinity();
  double whole = std::numeric_limits<double>::infinity();
  for (int i = 0; i < repeat; ++i) {
    {
      backtest::RunScratch scratch;
      const double t = cpu_now();
      auto reply = backtest::run_request(request, scratch);
      run = std::min(run, cpu_now() - t);
      if (!reply) fail("run");
    }
    const double t = cpu_now();
    const std::string answer = dispatch_command(text);
    whole = std::min(whole, cpu_now() - t);
  }
  std::printf("{\"run_request\":%.6f,\"dispatch\":%.6f,\"steps\":{", run, whole);
  for (std::size_t i = 0; i < steps.steps.size(); ++i)
    std::printf("%s\"%s\":{\"cpu\":%.6f,\"rss\":%ld}", i ? "," : "", steps.steps[i].name, steps.steps[i].cpu,
                steps.steps[i].rss);
  std::printf("}}\n");
}
