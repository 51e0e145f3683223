#include "indicators/close/dpo.hpp"

#include <algorithm>

namespace velmor::indicators {

// Example: n = 5 gives shift 3, width 5 and 6 slots. For n = 1 the shift is 1 and the width is 2,
// so the width exceeds n.
Dpo::Dpo(std::uint64_t n)
    : closes_(std::max(n, n / 2 + 2) + 1),
      n_(n),
      shift_(n / 2 + 1),
      width_(std::max(n, n / 2 + 2)),
      divisor_(static_cast<double>(n)) {}

std::expected<Dpo, core::IndicatorError> Dpo::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Dpo(n);
}

void Dpo::resum() {
  const std::uint64_t held_now = held();
  const std::uint64_t take = std::min(n_, held_now);
  double s = -0.0;
  // k runs from take - 1 down to 0, so the closes are added oldest first.
  for (std::uint64_t k = take; k-- > 0;) s += closes_.before_newest(k);
  sum_ = s;
  since_resum_ = 0;
}

}  // namespace velmor::indicators
