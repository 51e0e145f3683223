/*
 * Reads one position of a numeric parameter list as a finite number, a positive count, an i32 or a
 * u32, and turns each failure into the invalid-parameters error of the type being built. Every
 * typed reader goes through param_f64 first, so a missing position or a non-finite value is
 * reported before any range or wholeness check. Messages number positions from 0, as the callers
 * index them.
 */
#include "registry/params.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/numeric.hpp"
#include "json/writer.hpp"

namespace velmor::registry {

namespace {

void append_index(std::string& out, std::size_t index) {
  // 24 bytes hold the up to 20 decimal digits of a 64-bit size_t, so to_chars has room and r.ptr
  // ends the written digits.
  std::array<char, 24> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), index);
  out.append(buf.data(), r.ptr);
}

core::BacktestError fail(std::string_view type, std::string msg) {
  return core::BacktestError::invalid_params(std::string(type), std::move(msg));
}

// "parameter #{i} must be {what}, got {v}"
core::BacktestError fail_kind(std::string_view type, std::size_t index, std::string_view what, double v) {
  std::string msg = "parameter #";
  append_index(msg, index);
  msg += " must be ";
  msg += what;
  msg += ", got ";
  msg += json::format_plain_number(v);
  return fail(type, std::move(msg));
}

// True when v lies within EPS of its truncation toward zero; the readers then keep trunc(v) and
// drop that small excess.
bool whole_within_eps(double v) { return std::fabs(v - std::trunc(v)) <= core::EPS; }

}  // namespace

std::expected<double, core::BacktestError> param_f64(std::span<const double> params, std::size_t index,
                                                         std::string_view type) {
  if (index >= params.size()) {
    std::string msg = "missing parameter #";
    append_index(msg, index);
    return std::unexpected(fail(type, std::move(msg)));
  }
  const double v = params[index];
  if (!std::isfinite(v)) {
    std::string msg = "parameter #";
    append_index(msg, index);
    msg += " must be finite";
    return std::unexpected(fail(type, std::move(msg)));
  }
  return v;
}

std::expected<std::uint64_t, core::BacktestError> param_positive_int(std::span<const double> params,
                                                                         std::size_t index, std::string_view type) {
  auto v = param_f64(params, index, type);
  if (!v) return std::unexpected(std::move(v.error()));
  // Zero and negatives fail here; for example, index 1 holding -3 yields "parameter #1 must be a
  // positive integer, got " followed by -3 as format_plain_number writes it.
  if (!(*v > 0.0) || !whole_within_eps(*v)) return std::unexpected(fail_kind(type, index, "a positive integer", *v));
  return core::saturating_cast<std::uint64_t>(std::trunc(*v));
}

std::expected<std::int32_t, core::BacktestError> param_i32(std::span<const double> params, std::size_t index,
                                                               std::string_view type) {
  auto v = param_f64(params, index, type);
  if (!v) return std::unexpected(std::move(v.error()));
  if (!whole_within_eps(*v) || *v > 2147483647.0 || *v < -2147483648.0)
    return std::unexpected(fail_kind(type, index, "an i32", *v));
  return static_cast<std::int32_t>(std::trunc(*v));
}

std::expected<std::uint32_t, core::BacktestError> param_u32(std::span<const double> params, std::size_t index,
                                                                std::string_view type) {
  auto v = param_f64(params, index, type);
  if (!v) return std::unexpected(std::move(v.error()));
  // Negative zero is not below 0.0, so it passes and reads as 0.
  if (*v < 0.0 || *v > 4294967295.0 || !whole_within_eps(*v)) return std::unexpected(fail_kind(type, index, "a u32", *v));
  return static_cast<std::uint32_t>(std::trunc(*v));
}

}  // namespace velmor::registry
