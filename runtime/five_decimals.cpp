#include "runtime/five_decimals.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/digit_chars.h"
#include "runtime/extended.h"
#include "runtime/fixed_notation.h"
#include "runtime/fixed_notation_paths.h"
#include "runtime/wide_multiply.h"

// Why the integer steps below give FixedNotation's text (its steps are
// described in runtime/coordinate_text.cpp).
//
// For 0 < x < 2^16 the scaling divides at most twice (once by 10^f with
// f <= 4, and once more by 10 when x / 1000 reaches 16, from x = 16000 on),
// and the decimal exponent E is at most 4. The quotient s is within
// (1 + 2^-64)^2 of x / 10^E, so s * 10^17 lies within z * 2^-62.99 < 0.26
// of z = x * 10^(17-E) < 2^61; the product's rounding adds at most 2^-4 and
// the rounding to an integer 1/2, so the intermediate m lies within 0.82 of
// z. The cut at n = E + 6 leaves 12 - E >= 8 places of m, and the digits
// R0..Rn are T = floor((m + 5 * 10^(11-E)) / 10^(12-E)). As z + 5 *
// 10^(11-E) = 10^(12-E) * (x * 10^5 + 1/2), T is floor(x * 10^5 + 1/2),
// x * 10^5 rounded half up, whenever x * 10^5 + 1/2 lies more than 0.82 *
// 10^-8 from the nearest integer. (When it is an integer, z is one too, and
// so m = z and T is that integer as well; the steps below leave that case
// to the extended steps all the same.) The text is then T / 10^5 without
// leading zeros ("0" below 1), the point, and T % 10^5 in 5 digits.
//
// x = M * 2^(e - 1075) with M the 53-bit significand and e the biased
// exponent; from 2^-12 to below 2^16, e - 1011 = k is 0 to 27. The 128-bit
// product N = M * (10^5 * 2^k) is x * 10^5 * 2^64 exactly: its high half is
// floor(x * 10^5) and its low half the fraction times 2^64. When the
// fraction is more than 2^-26 (> 1.49 * 10^-8) from one half, T is the
// integer part, plus 1 when the fraction is above one half.

namespace pathmend {
namespace {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
constexpr std::uint64_t kTieMargin = std::uint64_t{1} << 38;  // 2^-26 of a unit

// The text of t < 2^32 hundred-thousandths: t's 16 characters with leading
// zeros hold the integer part at places 6..10 (at most 42949, so 6..8 may
// be zeros) and the decimals at 11..15.
char* DigitsAt(char* out, std::uint32_t t) {
  const SixteenDigitChars chars = SixteenDigitCharsOf(t);
  // The integer part's 5 characters with their leading zeros shifted out,
  // counted from the lowest set bit of the digit values.
  const std::uint64_t integerChars = EightCharsAt<6>(chars) & 0xFFFFFFFFFFULL;
  const int leading =
      std::countr_zero((integerChars - 0x3030303030ULL) | std::uint64_t{1} << 32) / 8;
  const int digits = 5 - leading;
  const std::uint64_t first = integerChars >> (8 * leading);
  // Places 10..15: the last of the integer digits gives way to the point.
  const std::uint64_t pointAndFraction =
      (EightCharsAt<8>(chars) & ~std::uint64_t{0xFFFFFF}) >> 16 | '.';
  std::memcpy(out, &first, 8);
  std::memcpy(out + digits, &pointAndFraction, 8);
  return out + digits + 6;
}

}  // namespace

char* FiveDecimalsAt(char* out, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  if (bits == 0) return DigitsAt(out, 0);  // +0; -0 keeps its sign through FixedNotation
  const auto exponent = static_cast<int>(bits >> 52);  // the sign bit makes it 2048 or more
  const int k = exponent - 1011;
  if (k >= 0 && k <= 27) {
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                    << 52;
    const Wide n = MultiplyWide(significand, std::uint64_t{100000} << k);
    const std::uint64_t fromHalf = n.low >= kHalf ? n.low - kHalf : kHalf - n.low;
    if (n.high < 0xFFFFFFFFULL && fromHalf > kTieMargin) {
      return DigitsAt(out, static_cast<std::uint32_t>(n.high + (n.low > kHalf ? 1 : 0)));
    }
  }
  // Everything else, at most 43 characters: below 2^120 at most 36 integer
  // digits, the sign, the point and 5 decimals; from 2^120 on the exponent
  // form; "Nan", "+Inf", "-Inf".
  const std::string text = fixed_notation::TextBySteps(static_cast<Extended>(value), 5);
  std::copy_n(text.data(), text.size(), out);
  return out + text.size();
}

void AppendFiveDecimals(std::string& text, double value) {
  char* const out = AppendRoom<kFiveDecimalsRoom>(text);
  KeepLength(text, out, static_cast<int>(FiveDecimalsAt(out, value) - out));
}

}  // namespace pathmend
