// The full 128-bit product of two 64-bit integers, for the number texts that
// reproduce extended roundings in integer arithmetic. Targets without a
// 128-bit integer type (32-bit x86) take it from four 32 x 32-bit products.
#pragma once

#include <cstdint>

namespace pathmend {

// A 128-bit unsigned integer as two halves.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

#if defined(__SIZEOF_INT128__)
[[gnu::always_inline]] inline Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
  __extension__ typedef unsigned __int128 Unsigned128;
  const Unsigned128 product = static_cast<Unsigned128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}
#else
[[gnu::always_inline]] inline Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}
#endif

}  // namespace pathmend
