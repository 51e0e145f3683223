// The number grammar: digits are gathered once and the value is built from
// them in the same pass (exact small cases directly, the rest by the
// Eisel-Lemire product with a 128-bit power of five); only what that cannot
// decide goes back to from_chars.
#include "json/number_scan.hpp"

#include <fast_float/decimal_to_binary.h>

#include <charconv>
#include <cstddef>
#include <limits>


namespace velmor::json {
namespace {

constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits at p added to a mantissa while it holds fewer than 19.
struct Gathered {
  const char* stop;
  std::uint64_t mant;
  int digits;
};

Gathered gather(const char* p, const char* end, std::uint64_t mant, int digits) {
  const auto room = static_cast<std::ptrdiff_t>(19 - digits);
  const char* lim = end - p > room ? p + room : end;
  const char* start = p;
  for (; p != lim; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (d > 9) break;
    mant = mant * 10 + d;
  }
  return {p, mant, digits + static_cast<int>(p - start)};
}

NumberScan fault(const char* stop, NumberFault f) { return NumberScan{Number{}, stop, f}; }
NumberScan value(const char* stop, Number n) { return NumberScan{n, stop, NumberFault::None}; }

// The standard reader for what the product leaves undecided.
NumberScan from_chars_fallback(const char* start, const char* p, bool negative, int int_digits, int lead_zeros,
                               std::int64_t exp) {
  double v = 0.0;
  auto r = std::from_chars(start, p, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Decimal exponent of the first nonzero digit decides: overflow is an
    // error, underflow reads as zero with the literal's sign.
    const std::int64_t first_digit_exp = int_digits > 0 ? exp + int_digits - 1 : exp - lead_zeros - 1;
    if (first_digit_exp > 0) return fault(p, NumberFault::OutOfRange);
    return value(p, Number::from_float(negative ? -0.0 : 0.0));
  }
  if (r.ec != std::errc{} || r.ptr != p) return fault(p, NumberFault::Invalid);
  if (v == std::numeric_limits<double>::infinity() || v == -std::numeric_limits<double>::infinity())
    return fault(p, NumberFault::OutOfRange);
  return value(p, Number::from_float(v));
}

}  // namespace

NumberScan scan_number(const char* p, const char* end) noexcept {
  const char* start = p;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (p == end) return fault(p, NumberFault::EofValue);
  const char first = *p++;
  std::uint64_t mant = 0;       // digits while they fit 19 decimal places
  int digits = 0;               // significant digits collected in mant
  int dropped = 0;              // integer digits beyond those in mant
  bool nonzero_dropped = false;
  if (first == '0') {
    if (p != end && is_digit(*p)) return fault(p, NumberFault::InvalidPeek);
  } else if (is_digit(first)) {
    mant = static_cast<std::uint64_t>(first - '0');
    digits = 1;
    const Gathered g = gather(p, end, mant, digits);
    p = g.stop;
    mant = g.mant;
    digits = g.digits;
    for (; p != end && is_digit(*p); ++p) {
      ++dropped;
      nonzero_dropped |= *p != '0';
    }
  } else {
    return fault(p, NumberFault::Invalid);
  }
  const int int_digits = digits + dropped;  // 0 for a leading "0"
  bool is_float = false;
  int frac_digits = 0;  // fraction digits collected in mant
  int lead_zeros = 0;   // fraction zeros before the first nonzero digit when no integer digits
  if (p != end && *p == '.') {
    is_float = true;
    ++p;
    const char* frac_start = p;
    if (digits == 0) {
      for (; p != end && *p == '0'; ++p) ++lead_zeros;
    }
    if (dropped == 0) {
      const Gathered g = gather(p, end, mant, digits);
      frac_digits = g.digits - digits;
      p = g.stop;
      mant = g.mant;
      digits = g.digits;
    }
    for (; p != end && is_digit(*p); ++p) nonzero_dropped |= *p != '0';
    if (p == frac_start) return fault(p, p == end ? NumberFault::EofValuePeek : NumberFault::InvalidPeek);
  }
  std::int64_t exp = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    is_float = true;
    ++p;
    bool exp_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exp_negative = *p++ == '-';
    if (p == end) return fault(p, NumberFault::EofValue);
    if (!is_digit(*p++)) return fault(p, NumberFault::Invalid);
    exp = p[-1] - '0';
    for (; p != end && is_digit(*p); ++p) {
      if (exp < 1'000'000'000) exp = exp * 10 + (*p - '0');
    }
    if (exp_negative) exp = -exp;
  }

  if (!is_float && dropped == 0) {
    if (!negative) return value(p, Number::from_unsigned(mant));
    if (mant == 0) return value(p, Number::from_float(-0.0));
    if (mant <= std::uint64_t{1} << 63) return value(p, Number::from_negative(static_cast<std::int64_t>(0 - mant)));
    return value(p, Number::from_float(-static_cast<double>(mant)));
  }
  // A positive integer of 20 digits may still fit 64 bits; a longer one, or
  // a negative one below the signed range, reads as the nearest float.
  if (!is_float && dropped == 1 && !negative) {
    std::uint64_t v = 0;
    auto r = std::from_chars(start, p, v);
    if (r.ec == std::errc{}) return value(p, Number::from_unsigned(v));
  }

  const double sign = negative ? -1.0 : 1.0;
  if (mant == 0 && !nonzero_dropped) return value(p, Number::from_float(sign * 0.0));
  // Exact when the digits fit 53 bits and the power of ten is exact.
  const std::int64_t exp10 = exp + dropped - frac_digits - lead_zeros;
  if (!nonzero_dropped && dropped == 0 && mant <= (std::uint64_t{1} << 53) && exp10 >= -22 && exp10 <= 22) {
    double v = static_cast<double>(mant);
    if (exp10 >= 0) {
      v = v * POW10[exp10];
    } else {
      v = v / POW10[-exp10];
    }
    return value(p, Number::from_float(negative ? -v : v));
  }
  // w * 10^q correctly rounded; with digits dropped beyond the nineteenth
  // the value lies between mant and mant + 1 units, decided when both round
  // alike. A negative power2 means the product could not decide.
  using Binary = fast_float::binary_format<double>;
  fast_float::adjusted_mantissa am = fast_float::compute_float<Binary>(exp10, mant);
  if (nonzero_dropped && am.power2 >= 0 && am != fast_float::compute_float<Binary>(exp10, mant + 1)) am.power2 = -1;
  if (am.power2 >= 0) {
    if (am.power2 == Binary::infinite_power()) return fault(p, NumberFault::OutOfRange);
    double v = 0.0;
    fast_float::to_float(negative, am, v);
    return value(p, Number::from_float(v));
  }
  return from_chars_fallback(start, p, negative, int_digits, lead_zeros, exp);
}

}  // namespace velmor::json
