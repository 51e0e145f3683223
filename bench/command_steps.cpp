// One module command split into its steps, each timed on its own (best of
// `repeat`), beside run_request on the same request and the whole command.
//
//   command_steps <command file> [repeat]
//
// The steps are the command's own functions, taken in its order on the
// buffers it uses (one test's for bless and run_test, a suite lane's for
// run_suite): the command read from its text (parse: its parts, the
// candles straight from it; read: the tests from their values), the request
// written, the run (room made for the result, then run_request), the walk
// of the result (run_test: compared with the expectation and read by the
// property checks; bless: written, rounded, into the answer) and the
// answer. The pass's answer must be the whole command's, byte for byte.
//
// Prints one JSON line: per step its CPU and wall seconds, its page faults
// and how far it raised the process's peak RSS (bytes, first repetition);
// the best pass; run_request as the command runs it (its buffers, the same
// room and large-page advice for the result, the request written before)
// and the whole dispatch, taken in turns.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "strategy_ci/bless.hpp"
#include "strategy_ci/envelope.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/session.hpp"
#include "strategy_ci/suite.hpp"
#include "strategy_ci/test_run.hpp"

namespace {

using namespace velmor;
using namespace velmor::strategy_ci;

struct Clock {
  double cpu = 0;
  double wall = 0;
  long faults = 0;
  static Clock now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    Clock c;
    c.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    c.faults = u.ru_minflt + u.ru_majflt;
    return c;
  }
};

// The best (least) of each measure over the repetitions.
struct Best {
  double cpu = std::numeric_limits<double>::infinity();
  double wall = std::numeric_limits<double>::infinity();
  long faults = std::numeric_limits<long>::max();
  void take(const Clock& from, const Clock& to) {
    cpu = std::min(cpu, to.cpu - from.cpu);
    wall = std::min(wall, to.wall - from.wall);
    faults = std::min(faults, to.faults - from.faults);
  }
  void print(const char* name) const {
    std::printf("\"%s\":{\"cpu\":%.6f,\"wall\":%.6f,\"faults\":%ld", name, cpu, wall, faults);
  }
};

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
  Best best;
  long rss = -1;
};

struct Steps {
  std::vector<Step> steps;
  Best pass;  // the steps' sum, without the peak reads between them
  Clock sum;
  bool first = true;
  Clock t;
  long p = 0;
  std::size_t at = 0;
  void start() {
    at = 0;
    sum = {};
    p = peak_now();
    t = Clock::now();
  }
  void lap(const char* name) {
    const Clock now = Clock::now();
    const long peak = peak_now();
    if (steps.size() <= at) steps.push_back(Step{name, Best{}, -1});
    steps[at].best.take(t, now);
    sum.cpu += now.cpu - t.cpu;
    sum.wall += now.wall - t.wall;
    sum.faults += now.faults - t.faults;
    if (first) steps[at].rss = peak - p;
    ++at;
    p = peak;
    t = Clock::now();
  }
  void finish() {
    pass.take({}, sum);
    first = false;
  }
};

[[noreturn]] void fail(std::string_view what) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
  std::exit(1);
}

// The buffers the command runs its test on.
RunBuffers command_buffers(std::string_view word) {
  return word == "run_suite" ? RunBuffers() : RunBuffers::for_one_test();
}

struct Read {
  std::string word;
  StrategyTest test;
  DatasetMap data;
};

Read read_command(std::string_view text, Steps* s) {
  auto parts = CommandParts::read(text);
  if (!parts) fail("parse");
  if (s != nullptr) s->lap("parse");
  Read out;
  out.word = parts->cmd->as_string();
  if (out.word == "run_suite") {
    auto env = SuiteEnvelope::from_parts(std::move(*parts));
    if (!env || env->tests.size() != 1) fail("read: one test");
    out.test = std::move(env->tests[0]);
    out.data = std::move(env->data);
  } else {
    auto env = TestEnvelope::from_parts(std::move(*parts));
    if (!env) fail("read");
    out.test = std::move(env->test);
    out.data = std::move(env->data);
  }
  if (out.test.fuzz) fail("a test with fuzz runs is not split");
  if (s != nullptr) s->lap("read");
  return out;
}

// One pass of the command, its answer returned.
std::string one_pass(std::string_view text, Steps& s) {
  s.start();
  const Read cmd = read_command(text, &s);
  const auto* candles = cmd.data.find(cmd.test.dataset_ref);
  if (candles == nullptr) fail("dataset");
  RunBuffers buffers = command_buffers(cmd.word);
  const std::string_view request = write_backtest_request(cmd.test.strategy, *candles, buffers);
  s.lap("write_request");
  auto reply = run_backtest_request(request, candles->size(), buffers);
  if (!reply) fail("run");
  s.lap("run");
  std::string answer;
  if (cmd.word == "bless") {
    answer = blessed_text(cmd.test, buffers);
    s.lap("walk");
    s.lap("answer");
  } else {
    TestResult out = check_result(cmd.test, *reply);
    s.lap("walk");
    out.id = cmd.test.id;
    out.judge();
    if (cmd.word == "run_suite") {
      SuiteResult suite;
      suite.results.push_back(std::move(out));
      suite.count();
      answer = suite.to_json();
    } else {
      out.write_json(answer);
    }
    s.lap("answer");
  }
  s.finish();
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) fail("usage: command_steps <command file> [repeat]");
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 3;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Steps steps;
  reset_peak();
  std::string answer;
  for (int i = 0; i < repeat; ++i) answer = one_pass(text, steps);

  // run_request as the command runs it, and the whole command, in turns
  // so that both meet the same conditions.
  const Read cmd = read_command(text, nullptr);
  const auto* candles = cmd.data.find(cmd.test.dataset_ref);
  Best run, whole;
  for (int i = 0; i < repeat; ++i) {
    {
      RunBuffers buffers = command_buffers(cmd.word);
      const std::string_view request = write_backtest_request(cmd.test.strategy, *candles, buffers);
      const Clock t = Clock::now();
      auto reply = run_backtest_request(request, candles->size(), buffers);
      run.take(t, Clock::now());
      if (!reply) fail("run");
    }
    const Clock t = Clock::now();
    const std::string whole_answer = dispatch_command(text);
    whole.take(t, Clock::now());
    if (whole_answer != answer) fail("the pass's answer is not the command's");
  }
  std::printf("{");
  run.print("run_request");
  std::printf("},");
  whole.print("dispatch");
  std::printf("},");
  steps.pass.print("pass");
  std::printf("},\"steps\":{");
  for (std::size_t i = 0; i < steps.steps.size(); ++i) {
    std::printf("%s", i ? "," : "");
    steps.steps[i].best.print(steps.steps[i].name);
    std::printf(",\"rss\":%ld}", steps.steps[i].rss);
  }
  std::printf("}}\n");
}
