#pragma once
// Bands around a least-squares line refitted to the last `period` closes on
// every close: "LinRegChannel" (root mean squared residual) and
// "StandardErrorBands" (standard error of the estimate, n - 2 degrees of
// freedom).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/close/linreg.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 3> REGRESSION_CHANNEL_OUTPUTS = {"upper", "middle", "lower"};

class RegressionChannel {
 public:
  enum class Divisor : std::uint8_t { Count, DegreesOfFreedom };
  static constexpr const auto& output_names = REGRESSION_CHANNEL_OUTPUTS;

  std::optional<double> update(double x, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 protected:
  RegressionChannel(std::uint64_t n, double multiplier, Divisor divisor)
      : window_(n), den_(n), multiplier_(multiplier), divisor_(divisor) {}
  // Below the type's least period with its text, above MAX_PERIOD, then the
  // multiplier.
  static Check check(std::uint64_t n, double multiplier, std::uint64_t least, std::string_view text);

 private:
  RingWindow window_;
  RegressionDenominator den_;
  double multiplier_;
  Divisor divisor_;
};

class LinRegChannel : public RegressionChannel {
 public:
  static std::expected<LinRegChannel, core::IndicatorError> create(std::uint64_t n, double multiplier);

 private:
  LinRegChannel(std::uint64_t n, double k) : RegressionChannel(n, k, Divisor::Count) {}
};

class StandardErrorBands : public RegressionChannel {
 public:
  static std::expected<StandardErrorBands, core::IndicatorError> create(std::uint64_t n, double multiplier);

 private:
  StandardErrorBands(std::uint64_t n, double k) : RegressionChannel(n, k, Divisor::DegreesOfFreedom) {}
};

}  // namespace velmor::indicators
