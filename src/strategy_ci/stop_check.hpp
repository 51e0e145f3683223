#pragma once
// Lets a long command be abandoned from the thread that runs it.
//
//   StopCheck stop([] { return signal_pending(); });  // on the command's thread
//   if (stop.poll()) return;   // between fuzz runs and between tests
//
// Runs of the engine ask it too, every few thousand bars and inside long
// per-bar work (strategy_ci/runner.hpp).
//
// The poll function is only ever called on the thread that made the check
// (the host may need that thread, e.g. for its own locks); other threads
// only read whether it has already said stop.
#include <atomic>
#include <functional>
#include <thread>

namespace velmor::strategy_ci {

class StopCheck {
 public:
  StopCheck() = default;  // never stops
  explicit StopCheck(std::function<bool()> poll) : poll_(std::move(poll)), owner_(std::this_thread::get_id()) {}
  StopCheck(const StopCheck&) = delete;
  StopCheck& operator=(const StopCheck&) = delete;

  // True once stopping was asked for. On the owning thread this asks the
  // poll function first (until it has said stop once).
  bool poll() {
    if (stopped()) return true;
    if (poll_ && std::this_thread::get_id() == owner_ && poll_()) stopped_.store(true, std::memory_order_relaxed);
    return stopped();
  }
  bool stopped() const { return stopped_.load(std::memory_order_relaxed); }

 private:
  std::function<bool()> poll_;
  std::thread::id owner_;
  std::atomic<bool> stopped_{false};
};

// The same on a pointer that may be null (no check: never stops).
inline bool stop_requested(StopCheck* stop) { return stop != nullptr && stop->poll(); }

}  // namespace velmor::strategy_ci
