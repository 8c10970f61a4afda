#include "runtime/coordinate_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/digit_chars.h"
#include "runtime/extended.h"
#include "runtime/fixed_notation.h"
#include "runtime/fixed_notation_paths.h"
#include "runtime/wide_multiply.h"

// Why the integer steps below give FixedNotation's text.
//
// The value is x = c / 2^20 for a count c < 2^32, so x < 4096. FixedNotation
// (runtime/fixed_notation.h) turns it into text in four steps:
//
// 1. Scaling. Below 10, x is not scaled. From 10 on, it is divided by 10^f
//    with f = floor(b * 19728 / 65536), b the binary exponent, until f is 0.
//    For 10 <= x < 16 (b = 3) f is already 0. For 16 <= x < 128 (b = 4..6)
//    f = 1, for 128 <= x < 1024 (b = 7..9) f = 2, for 1024 <= x < 4096
//    (b = 10, 11) f = 3; the quotient s = x / 10^f, rounded to 64 bits, lies
//    in [1.024, 12.8), where f is 0, so there is exactly one division and the
//    decimal exponent is E = f. In counts: c < 2^24 is E = 0, then E = 1, 2
//    and 3 from 2^24, 2^27 and 2^30 on.
// 2. The intermediate m: s * 10^17 rounded to 64 bits, then to an integer,
//    both to nearest with ties to even. s < 16, so m < 1.6 * 10^18. It is
//    close to the exact z = x * 10^(17-E): s is within 2^-64 of x / 10^E
//    relatively, the product within half of its last place (2^-4 or less,
//    as it is below 2^61), and m within 1/2 of the product; z < 1.6 * 10^18 <
//    2^61, so |m - z| < 2^-3 + 2^-4 + 1/2 < 0.7.
// 3. The cut at n = E + 1 + d: for n < 18 the digits R0..Rn are m rounded
//    half up to its first n + 1 of 19 digits by the one next digit, which is
//    the number T = floor((m + 5 * 10^(17-n)) / 10^(18-n)); from 18 on they
//    are the 19 digits of m followed by zeros, T = m * 10^(n-18).
// 4. Layout: R0 dropped when it is 0, then R1..R(E+1), the point and the
//    last d digits. As T = R0..Rn, that is T / 10^d without leading zeros
//    (R1 is 0 only when x < 1, where the integer part is "0"), the point,
//    and T % 10^d in d digits.
//
// Where the cut leaves 8 or more places of m behind (6 decimals), and for
// E = 0, T is x * 10^d rounded half up, exactly. (For E = 0, s = x and
// s * 10^17 = c * 5^17 / 8 with c * 5^17 < 2^24 * 2^39.5 < 2^64: the
// product is exact, and m is z rounded once.) T is floor((z + 5 *
// 10^(17-n)) / 10^(18-n)) unless z + 5 * 10^(17-n) lies within 0.7 of a
// multiple of 10^(18-n) without being one; and when it is one, z is an
// integer, and so is m, within 0.7 of it: m = z.
// - 6 decimals: z + 5 * 10^(17-n) is 10^(18-n) * (c * 15625 + 8192) / 16384
//   (x * 10^6 = c * 15625 / 16384), so it is a multiple of 10^(18-n) or at
//   least 10^(18-n) / 16384 > 6000 away from one (n <= 10). T = (c * 15625
//   + 8192) / 16384, rounded down.
// - 15 decimals with E = 0: z = c * 5^17 / 8, and z + 50 is a multiple of
//   25/8 (c * 5^17 + 400 is a multiple of 25), so it is a multiple of 100
//   or more than 3 away from one. T = (c * 5^15 + 16) / 32, rounded down.
// With 15 decimals and E = 1 to 3 the cut keeps one place of m or none, so
// the two roundings of the intermediate show in the text (a count near
// 73.756 degrees gives "73.756480216979981", where the exact value rounds
// to ...980). m is then z rounded to an integer, except near half-way
// (IntermediateOf), where ScaledIntermediate computes it as the extended
// steps do.

namespace pathmend {
namespace {

constexpr std::uint64_t kFiveTo15 = 30517578125ULL;
constexpr std::uint64_t kFiveTo17 = 762939453125ULL;

// Counts from here on have E = 1, 2 and 3.
constexpr std::uint32_t kScaledByTen = 1u << 24;
constexpr std::uint32_t kScaledByHundred = 1u << 27;
constexpr std::uint32_t kScaledByThousand = 1u << 30;

constexpr std::uint64_t PowerOfTen(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  return p;
}

// ceil(2^96 / 5^f) as two 64-bit halves, by long division.
constexpr Wide ReciprocalTimesTwoTo96(int f) {
  const std::uint64_t divisor = PowerOfTen(f) >> f;  // 5^f
  Wide r{(std::uint64_t{1} << 32) / divisor, 0};
  std::uint64_t remainder = (std::uint64_t{1} << 32) % divisor;
  for (int bit = 63; bit >= 0; --bit) {
    remainder *= 2;
    if (remainder >= divisor) {
      remainder -= divisor;
      r.low |= std::uint64_t{1} << bit;
    }
  }
  if (remainder != 0 && ++r.low == 0) ++r.high;
  return r;
}

static_assert(ReciprocalTimesTwoTo96(1).high == 0x33333333ULL &&
              ReciprocalTimesTwoTo96(1).low == 0x3333333333333334ULL);

// The intermediate m for E = f (1, 2 or 3): c from 2^(21+3f) up to
// 2^(24+3f) (2^32 for f = 3).
//
// Step 1. s = x / 10^f = v * 2^-(20+f) with v = c / 5^f, the power of two
// only moving the exponent. With 2^L <= v < 2^(L+1), that is 5^f * 2^L <= c
// < 5^f * 2^(L+1), the significand is S = v * 2^(63-L) rounded to nearest;
// L is 21..24 (f = 1), 22..25 (f = 2) or 23..25 (f = 3), and each L has its
// own copy of the steps, with its shifts as constants. Z = c * ceil(2^96 /
// 5^f) stands for v * 2^96 and exceeds it by less than c < 2^32, so Z / 2^96
// exceeds v by less than 2^-64. Z / 2^(32+L) is then v * 2^(64-L) plus less
// than 2^-L <= 2^-21, and v * 2^(64-L) is a multiple of 1/5^f (at least
// 1/125) that is either an integer or at least 1/125 below the next one: so
// floor(Z / 2^(32+L)) is floor(v * 2^(64-L)), the 64 bits of S and the one
// after them. That next bit alone decides the rounding: when 5^f divides c
// the quotient is an integer and the bit is 0; otherwise v has no finite
// binary expansion, so it is never a tie. Nor does S round up to 2^64: v is
// at least 1/125 below 2^(L+1).
//
// Step 2. s * 10^17 = P * 2^-K with P = S * 5^17 exact, between 2^102 and
// 2^104, and K = 66 + f - L (42 to 46). The extended multiplication rounds P
// to 64 bits, that is to the nearest multiple of 2^39 (P < 2^103) or 2^40,
// ties to even; call that P'. s * 10^17 < 2^61, so K exceeds the dropped
// bits by 3 or more, and m is P' / 2^K rounded to an integer, ties to even.
// As 2^K is a multiple of the unit u = 2^39 or 2^40, P' keeps P's integer
// part I = floor(P / 2^K) and rounds its rest R = P mod 2^K to a multiple
// of u (2^K itself included). Half an integer, H = 2^(K-1), is an even
// multiple of u; so P' lies exactly half-way exactly when R is within u/2 of
// H (at u/2 the tie goes to the even H as well), and m is then I rounded to
// even: I + 1 when I is odd. Otherwise R and its rounding lie on the same
// side of H, and m is I + 1 when R > H, else I. (A rounding that carries P'
// into the 65th bit needs no care: P' is a multiple of u all the same.)
template <int f, int l>
[[gnu::always_inline]] inline std::uint64_t ScaledIntermediate(std::uint32_t c) {
  constexpr Wide reciprocal = ReciprocalTimesTwoTo96(f);
  const Wide lowProduct = MultiplyWide(c, reciprocal.low);
  // Z plus half a unit of S's last bit: the rounding to nearest, as there is
  // no tie.
  constexpr std::uint64_t sHalf = std::uint64_t{1} << (32 + l);
  const std::uint64_t zLow = lowProduct.low + sHalf;
  const std::uint64_t zHigh = lowProduct.high + c * reciprocal.high + (zLow < sHalf ? 1 : 0);
  const std::uint64_t s = (zHigh << (31 - l)) | (zLow >> (33 + l));

  const Wide p = MultiplyWide(s, kFiveTo17);
  constexpr int k = 66 + f - l;
  constexpr std::uint64_t half = std::uint64_t{1} << (k - 1);
  const std::uint64_t integer = (p.high << (64 - k)) | (p.low >> k);
  const std::uint64_t rest = p.low & ((std::uint64_t{1} << k) - 1);
  const std::uint64_t halfUnit = (std::uint64_t{1} << 38) << (p.high >> 39);  // u / 2
  // |R - H| <= u / 2, and the two roundings, combined without a branch: the
  // case is as unpredictable as the value's low bits.
  const auto ontoHalf = static_cast<std::uint64_t>(rest - half + halfUnit <= 2 * halfUnit);
  const auto aboveHalf = static_cast<std::uint64_t>(rest > half);
  return integer + ((ontoHalf & integer) | ((ontoHalf ^ 1) & aboveHalf));
}

// The first L of each range, and the last.
constexpr int FirstBinade(int f) { return f == 1 ? 21 : f == 2 ? 22 : 23; }
constexpr int LastBinade(int f) { return f == 1 ? 24 : 25; }

// The copy of the steps for the binade of c / 5^f, found by comparing c with
// the bounds 5^f * 2^(L+1) in turn.
template <int f, int l = FirstBinade(f)>
[[gnu::always_inline]] inline std::uint64_t ScaledIntermediateOf(std::uint32_t c) {
  if constexpr (l == LastBinade(f)) {
    return ScaledIntermediate<f, l>(c);
  } else {
    constexpr std::uint64_t bound = (PowerOfTen(f) >> f) << (l + 1);
    if (c < bound) return ScaledIntermediate<f, l>(c);
    return ScaledIntermediateOf<f, l + 1>(c);
  }
}

// The digits of n <= 160 without leading zeros (none for 0) in the low
// bytes, and their count in the top byte.
constexpr std::uint32_t kMaxHigh = 160;
constexpr auto kHighChars = [] {
  std::array<std::uint32_t, kMaxHigh + 1> table{};
  for (std::uint32_t n = 0; n <= kMaxHigh; ++n) {
    // The digits come last first; each goes into the lowest byte and moves
    // those before it up, so that the first digit ends in the lowest byte.
    std::uint32_t chars = 0, count = 0;
    for (std::uint32_t rest = n; rest != 0; rest /= 10, ++count)
      chars = chars << 8 | ('0' + rest % 10);
    table[n] = chars | count << 24;
  }
  return table;
}();

static_assert(kHighChars[0] == 0 && kHighChars[7] == (0x01000000u | '7') &&
              kHighChars[128] == (0x03000000u | '1' | '2' << 8 | '8' << 16));

// Step 4 for 15 decimals, from the number W whose digits from the fourth on
// are the 16 digits after the first integer digits. `high` = W / 10^16
// (at most 160) gives the integer part's first digits (at most 3, without
// leading zeros: none when it is 0), and `fromLow` more integer digits come
// from W % 10^16 (0, 1 or 2), then the point and 15 decimals: the rest of
// W % 10^16, and a 0 when it has only 14 left. The text, 17 to 21
// characters, is stored as its first 8 (the integer digits and what follows
// them) and then its last 16 (the point and the decimals).
template <int fromLow>
[[gnu::always_inline]] inline char* FifteenDecimalsOf(char* out, std::uint64_t w) {
  constexpr std::uint64_t kTenTo16 = PowerOfTen(16);
  const auto high = static_cast<std::uint32_t>(w / kTenTo16);
  const SixteenDigitChars low = SixteenDigitCharsOf(w - high * kTenTo16);
  const std::uint32_t highChars = kHighChars[high];
  const auto highDigits = static_cast<int>(highChars >> 24);
  const int integerDigits = highDigits + fromLow;
  std::uint64_t integer = highChars & 0xFFFFFF;
  if constexpr (fromLow > 0) {
    integer |= static_cast<std::uint64_t>(FirstFourChars(low)) << (8 * highDigits);
  }
  std::memcpy(out, &integer, 8);
  constexpr std::uint64_t point = '.';
  if constexpr (fromLow == 0) {
    StoreMovedDigitChars<0, 1>(out + integerDigits, low, point, 0);
  } else if constexpr (fromLow == 1) {
    StoreMovedDigitChars<1, 1>(out + integerDigits, low, point, 0);
  } else {
    StoreMovedDigitChars<2, 1>(out + integerDigits, low, point, std::uint64_t{'0'} << 56);
  }
  return out + integerDigits + 16;
}

// Most counts need no copy of the steps: m is z = c * 5^(17-E) / 2^(3+E)
// rounded to the nearest integer unless z lies near half-way between two.
// s * 10^17 is within z * 2^-64 of z (s within 2^-64 of x / 10^E
// relatively), and its rounding to 64 bits moves it by at most half its
// last place; m is that rounded to an integer. With the fraction of z in
// units of 2^-(3+E), phi = c * 5^(17-E) mod 2^(3+E):
// - E = 1: z < 1.28 * 10^18 < 2^61, so s * 10^17 rounded lies within
//   0.0694 + 2^-4 < 0.132 of z: m is floor(z) for phi <= 5 (of 16), and
//   floor(z) + 1 for phi >= 11. T = floor((m + 5) / 10) is the same for both
//   unless floor(z) ends in 4; floor(z) mod 10 and phi both follow from
//   c * 5^16 mod 160 = 5 * (c * 5^15 mod 32), and the one residue with phi
//   in 6..10 and a last digit 4 is c * 5^15 mod 32 = 14, c mod 32 = 6.
// - E = 2: z < 1.024 * 10^18 < 2^60: within 0.0555 + 2^-5 < 0.087, and m is
//   decided unless phi (of 32) is 14 to 18.
// - E = 3: z < 4.1 * 10^17 < 2^59: within 0.0222 + 2^-6 < 0.038, and m is
//   decided unless phi (of 64) is 30 to 34.
// The others (1 count in 32, 5 in 32, 5 in 64) take ScaledIntermediate.
// For E = 1 the value returned may be the other of floor(z) and floor(z) + 1
// where that gives the same T.
template <int e>
[[gnu::always_inline]] inline std::uint64_t IntermediateOf(std::uint32_t c) {
  constexpr int bits = 3 + e;
  const Wide a = MultiplyWide(c, PowerOfTen(17 - e) >> (17 - e));  // c * 5^(17-E)
  const std::uint64_t whole = (a.high << (64 - bits)) | (a.low >> bits);
  const std::uint64_t phi = a.low & ((std::uint64_t{1} << bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (bits - 1);
  bool undecided = false;
  if constexpr (e == 1) {
    undecided = (c & 31) == 6;
  } else {
    undecided = phi - (half - 2) <= 4;  // phi within 2 of half
  }
  if (undecided) [[unlikely]]
    return ScaledIntermediateOf<e>(c);
  return whole + (phi > half ? 1 : 0);
}

// 15 decimals. E = 0: T = R0..R16 has its integer part R0 R1 (R0 is 0 or 1).
// E = 1: T = floor((m + 5) / 10), and W = m + 5 has the integer part as its
// first 3 digits (of 19; the last is cut). E = 2: T = m, the integer part
// in its first 4. E = 3: T = 10 m, the integer part in the first 5 of m, the
// first of them 0 (m < 4.1 * 10^17), and the 0 appended.
[[gnu::noinline]] char* FifteenDecimalsAt(char* out, std::uint32_t c) {
  if (c < kScaledByTen) return FifteenDecimalsOf<1>(out, (c * kFiveTo15 + 16) >> 5);
  if (c < kScaledByHundred) return FifteenDecimalsOf<0>(out, IntermediateOf<1>(c) + 5);
  if (c < kScaledByThousand) return FifteenDecimalsOf<1>(out, IntermediateOf<2>(c));
  return FifteenDecimalsOf<2>(out, IntermediateOf<3>(c));
}

}  // namespace

char* CoordinateTextAt(char* out, std::uint32_t count, int decimals) {
  if (decimals == 15) return FifteenDecimalsAt(out, count);
  if (decimals == 6) return CoordinateSixDecimalsAt(out, count);
  // Exact: the count has at most 32 bits, and 1048576 is 2^20. At most 4
  // integer digits, the point and the decimals.
  const std::string text =
      fixed_notation::TextBySteps(static_cast<Extended>(count) / 1048576, decimals);
  std::copy_n(text.data(), text.size(), out);
  return out + text.size();
}

void AppendCoordinateText(std::string& text, std::uint32_t count, int decimals) {
  if (decimals != 15 && decimals != 6) {
    fixed_notation::AppendBySteps(text, static_cast<Extended>(count) / 1048576, decimals);
    return;
  }
  char* const out = AppendRoom<kCoordinateTextRoom>(text);
  KeepLength(text, out, static_cast<int>(CoordinateTextAt(out, count, decimals) - out));
}

}  // namespace pathmend
