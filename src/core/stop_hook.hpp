#pragma once
// Lets the caller of a long run abandon it part way. The run counts the work
// it does, in rough units of one inner-loop step, and about once per
// POLL_WORK units asks the caller's function whether to stop. Once that has
// said stop, the run ends as soon as it can; whatever it computed after the
// stop is dropped with it.
//
//   StopHook hook(&ask, &state);
//   const ScopedStopHook during(hook);  // the run on this thread
//   if (hook.charge(BAR_WORK)) ...      // between bars: stop
//   if (stop_point(bins)) ...           // inside long per-bar work
#include <cstdint>

namespace velmor::core {

class StopHook {
 public:
  using Poll = bool (*)(void* context);
  static constexpr std::uint64_t POLL_WORK = std::uint64_t{1} << 20;

  StopHook() = default;  // never stops
  StopHook(Poll poll, void* context) : poll_(poll), context_(context) {}
  StopHook(const StopHook&) = delete;
  StopHook& operator=(const StopHook&) = delete;

  // Counts `units` of work done; true once stopping was asked for.
  bool charge(std::uint64_t units) {
    work_ += units;
    if (work_ >= POLL_WORK) {
      work_ = 0;
      if (!stopped_ && poll_ != nullptr && poll_(context_)) stopped_ = true;
    }
    return stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  Poll poll_ = nullptr;
  void* context_ = nullptr;
  std::uint64_t work_ = 0;
  bool stopped_ = false;
};

// Makes the hook the one of the run on this thread while it lives: work deep
// inside an indicator reaches it there, as the indicator interface carries
// nothing of the run.
class ScopedStopHook {
 public:
  explicit ScopedStopHook(StopHook& hook) noexcept;
  ScopedStopHook(const ScopedStopHook&) = delete;
  ScopedStopHook& operator=(const ScopedStopHook&) = delete;
  ~ScopedStopHook();

 private:
  StopHook* outer_;
};

// Charges `units` of work to this thread's run; true once it is to stop
// (never outside a run). Out of line: only long work should call it.
bool stop_point(std::uint64_t units);

}  // namespace velmor::core
