// Decimal digits as characters packed in one integer or one vector, the
// first digit in the lowest byte, so that one little-endian store writes
// them in order. For the number texts that know how many digits they write.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pathmend {

static_assert(std::endian::native == std::endian::little,
              "the digit characters are stored as little-endian words");

// The 4 digits of v < 10^4, leading zeros included: the two pairs v / 100
// and v % 100 side by side in 16-bit lanes, then tens and units of both
// lanes at once. x * 103 >> 10 is x / 10 for x < 100 (the error stays below
// 0.06); 99 * 103 < 2^14, so no lane spills into the next.
[[gnu::always_inline]] inline std::uint32_t FourDigitChars(std::uint32_t v) {
  const std::uint32_t high = v / 100;
  const std::uint32_t pairs = high | (v - 100 * high) << 16;
  const std::uint32_t tens = ((pairs * 103) >> 10) & 0x000F000Fu;
  return (tens | (pairs - 10 * tens) << 8) + 0x30303030u;
}

// The 8 digits of v < 10^8, leading zeros included: the halves v / 10^4 and
// v % 10^4 in 32-bit lanes, their pairs (x * 10486 >> 20 is x / 100 for
// x < 10^4: the error stays below 0.003) in 16-bit lanes, then tens and units
// as in FourDigitChars.
[[gnu::always_inline]] inline std::uint64_t EightDigitChars(std::uint32_t v) {
  const std::uint32_t high = v / 10000;
  const std::uint64_t halves = high | static_cast<std::uint64_t>(v - 10000 * high) << 32;
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
  const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
  return (tens | (pairs - 10 * tens) << 8) + 0x3030303030303030ULL;
}

// The digits of v < 10^4 without leading zeros (a single 0 for 0), the
// first in the lowest byte; `digits` gets their count. The leading zeros
// are the lowest bytes of FourDigitChars that hold the digit 0, counted
// from the lowest set bit of the digit values.
[[gnu::always_inline]] inline std::uint32_t SignificantDigitChars(std::uint32_t v, int& digits) {
  const std::uint32_t high = v / 100;
  const std::uint32_t pairs = high | (v - 100 * high) << 16;
  const std::uint32_t tens = ((pairs * 103) >> 10) & 0x000F000Fu;
  const std::uint32_t values = tens | (pairs - 10 * tens) << 8;
  const int leading = std::countr_zero(values | 0x01000000u) / 8;
  digits = 4 - leading;
  return (values + 0x30303030u) >> (8 * leading);
}

// The 16 digits of v < 10^16, leading zeros included, in two forms with the
// same operations: two EightDigitChars words, on every target, and a vector
// where the four groups of 4 digits share each step, with SSE2 (every
// x86-64 target, and the i686 builds, which ask for it). SixteenDigitChars
// is the vector form where there is one. The tests hold the two against
// each other.
struct SwarDigitChars {
  std::uint64_t low;  // characters 0..7
  std::uint64_t high;
};

[[gnu::always_inline]] inline SwarDigitChars SwarDigitCharsOf(std::uint64_t v) {
  const auto first = static_cast<std::uint32_t>(v / 100000000);
  const auto second = static_cast<std::uint32_t>(v - first * std::uint64_t{100000000});
  return {EightDigitChars(first), EightDigitChars(second)};
}

// The first 4 characters.
[[gnu::always_inline]] inline std::uint32_t FirstFourChars(const SwarDigitChars& digits) {
  return static_cast<std::uint32_t>(digits.low);
}

// Characters place..place+7 (place 0 to 8).
template <int place>
[[gnu::always_inline]] inline std::uint64_t EightCharsAt(const SwarDigitChars& digits) {
  static_assert(place >= 0 && place <= 8);
  if constexpr (place == 0) return digits.low;
  if constexpr (place == 8) return digits.high;
  if constexpr (place > 0 && place < 8)
    return digits.low >> (8 * place) | digits.high << (64 - 8 * place);
}

// Stores 16 bytes at out: the characters moved `down` places towards the
// first (the last `down` bytes become 0), then `up` places away from it (the
// first `up` bytes become 0), with the bytes of `low` (places 0 to 7) and
// `high` (8 to 15) or-ed in.
template <int down, int up>
[[gnu::always_inline]] inline void StoreMovedDigitChars(char* out, const SwarDigitChars& digits,
                                                        std::uint64_t low, std::uint64_t high) {
  static_assert(down >= 0 && down < 8 && up >= 0 && up < 8);
  std::uint64_t first = digits.low, second = digits.high;
  if constexpr (down > 0) {
    first = first >> (8 * down) | second << (64 - 8 * down);
    second >>= 8 * down;
  }
  if constexpr (up > 0) {
    second = second << (8 * up) | first >> (64 - 8 * up);
    first <<= 8 * up;
  }
  first |= low;
  second |= high;
  std::memcpy(out, &first, 8);
  std::memcpy(out + 8, &second, 8);
}

#if defined(__SSE2__)
struct VectorDigitChars {
  __m128i chars;
};

// The lane views the steps below compute in: additions and subtractions are
// written as operators on them, and the 32 x 32 -> 64-bit products of the
// even lanes (pmuludq) with the compilers' builtin.
using Lanes8x16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes16x8 = std::uint16_t __attribute__((vector_size(16)));
using Lanes32x4 = std::uint32_t __attribute__((vector_size(16)));
using SignedLanes32x4 = int __attribute__((vector_size(16)));

[[gnu::always_inline]] inline __m128i MultiplyEvenLanes(__m128i a, __m128i b) {
  return reinterpret_cast<__m128i>(__builtin_ia32_pmuludq128(reinterpret_cast<SignedLanes32x4>(a),
                                                             reinterpret_cast<SignedLanes32x4>(b)));
}

// v / 10^8 and v % 10^8 go into the two 64-bit lanes; each is split by 10^4
// into two groups of 4 digits, one group per 32-bit lane in order; each
// group into its two pairs, side by side in 16-bit lanes; each pair into
// tens and units, tens in the low byte. Then '0' is added to every byte.
// Each division is a multiplication by a reciprocal rounded up:
// x * 0xD1B71759 >> 45 exceeds x / 10^4 by less than 4 * 10^-7 for x < 10^8,
// x * 5243 >> 19 exceeds x / 100 by less than 0.003 for x < 10^4, and
// x * 6554 >> 16 exceeds x / 10 by less than 0.001 for x < 100; each exact
// quotient is a multiple of 1 / divisor, so none is pushed to the next
// integer.
[[gnu::always_inline]] inline VectorDigitChars VectorDigitCharsOf(std::uint64_t v) {
  const auto first = static_cast<std::uint32_t>(v / 100000000);
  const auto second = static_cast<std::uint32_t>(v - first * std::uint64_t{100000000});
  const __m128i halves = _mm_unpacklo_epi64(_mm_cvtsi32_si128(static_cast<int>(first)),
                                            _mm_cvtsi32_si128(static_cast<int>(second)));
  const __m128i highGroups =
      _mm_srli_epi64(MultiplyEvenLanes(halves, _mm_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
  const auto lowGroups = reinterpret_cast<__m128i>(
      reinterpret_cast<Lanes32x4>(halves) -
      reinterpret_cast<Lanes32x4>(MultiplyEvenLanes(highGroups, _mm_set1_epi32(10000))));
  const __m128i groups = _mm_or_si128(highGroups, _mm_slli_epi64(lowGroups, 32));
  const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(groups, _mm_set1_epi32(5243)), 3);
  const auto hundredsRest = reinterpret_cast<__m128i>(
      reinterpret_cast<Lanes16x8>(groups) -
      reinterpret_cast<Lanes16x8>(_mm_mullo_epi16(hundreds, _mm_set1_epi32(100))));
  const __m128i pairs = _mm_or_si128(hundreds, _mm_slli_epi32(hundredsRest, 16));
  const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
  const auto units = reinterpret_cast<__m128i>(
      reinterpret_cast<Lanes16x8>(pairs) -
      reinterpret_cast<Lanes16x8>(_mm_mullo_epi16(tens, _mm_set1_epi16(10))));
  const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(units, 8));
  return {reinterpret_cast<__m128i>(reinterpret_cast<Lanes8x16>(digits) + '0')};
}

[[gnu::always_inline]] inline std::uint32_t FirstFourChars(const VectorDigitChars& digits) {
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(digits.chars));
}

template <int place>
[[gnu::always_inline]] inline std::uint64_t EightCharsAt(const VectorDigitChars& digits) {
  static_assert(place >= 0 && place <= 8);
  std::uint64_t chars = 0;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&chars), _mm_srli_si128(digits.chars, place));
  return chars;
}

template <int down, int up>
[[gnu::always_inline]] inline void StoreMovedDigitChars(char* out, const VectorDigitChars& digits,
                                                        std::uint64_t low, std::uint64_t high) {
  static_assert(down >= 0 && down < 8 && up >= 0 && up < 8);
  __m128i moved = digits.chars;
  if constexpr (down > 0) moved = _mm_srli_si128(moved, down);
  if constexpr (up > 0) moved = _mm_slli_si128(moved, up);
  const __m128i bytes = _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(moved, bytes));
}

using SixteenDigitChars = VectorDigitChars;
[[gnu::always_inline]] inline SixteenDigitChars SixteenDigitCharsOf(std::uint64_t v) {
  return VectorDigitCharsOf(v);
}
#else
using SixteenDigitChars = SwarDigitChars;
[[gnu::always_inline]] inline SixteenDigitChars SixteenDigitCharsOf(std::uint64_t v) {
  return SwarDigitCharsOf(v);
}
#endif

// Room for a text of at most `room` characters at the end of `text`, to be
// written with whole-word stores anywhere within it and then cut to its
// length with KeepLength. (Built in a buffer and appended instead, the copy
// would read bytes of several stores at once, which the processor cannot
// forward from the stores: that wait took a third of the time.) The room
// has a constant size, so that lengthening the string is a few plain
// stores.
template <int room>
[[gnu::always_inline]] inline char* AppendRoom(std::string& text) {
  text.append(room, '0');
  return text.data() + (text.size() - room);
}

// Cuts the room back to the text written at `begin`, `length` characters.
[[gnu::always_inline]] inline void KeepLength(std::string& text, const char* begin, int length) {
  text.erase(static_cast<std::size_t>(begin - text.data()) + static_cast<std::size_t>(length));
}

}  // namespace pathmend
