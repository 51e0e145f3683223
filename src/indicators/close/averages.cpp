#include "indicators/close/averages.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<Wma, core::IndicatorError> Wma::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Wma(n);
}

std::optional<double> Wma::fill(double x) {
  slots_.push_back(x);
  sum_ = x + sum_;
  if (slots_.size() < n_) return std::nullopt;
  // The window just filled; the head is back at slot 0. This wrap is not
  // one of the counted ones.
  head_ = 0;
  double acc = -0.0;
  for (std::size_t k = 0; k < slots_.size(); ++k) acc = acc + (static_cast<double>(k) + 1.0) * slots_[k];
  numerator_ = acc;
  return numerator_ / denominator_;
}

void Wma::resum() {
  double s = -0.0;
  double num = -0.0;
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    s = s + slots_[k];
    num = num + (static_cast<double>(k) + 1.0) * slots_[k];
  }
  sum_ = s;
  numerator_ = num;
  wraps_ = 0;
}

std::expected<Trima, core::IndicatorError> Trima::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Trima(n);
}

}  // namespace velmor::indicators
