// The definitions behind geo/extended_trig.h that the distance inlines for
// every leg: the arc tangent by polynomial in extended, with the x87 unit's
// fpatan and fsqrt where they are used. Every operation below is
// rounded to the extended format by itself (the build turns contraction off),
// and the order of the operations is the one written.
#pragma once

#include <cstdint>

#include "geo/extended_trig.h"
#include "runtime/extended.h"

#if !(defined(__x86_64__) || defined(__i386__))
#error "the extended arithmetic needs the x87 unit"
#endif

namespace pathmend {
namespace extended_trig_detail {

// Taylor coefficients of atan q - q. For |q| <= 2^-8 the first omitted term,
// q^11/11, is below 2^-83 of the result.
inline constexpr Extended kA3 = -1.0L / 3, kA5 = 1.0L / 5, kA7 = -1.0L / 7, kA9 = 1.0L / 9;

// Splits a value into a high part of 32 significant bits and the rest
// (Veltkamp): the product of two high parts, or of a high and a low part, is
// then exact in extended.
inline constexpr Extended kSplitter = 4294967297.0L;  // 2^32 + 1

inline Extended X87ArcTangent2(Extended y, Extended x) {
  // fpatan computes the angle of (st(0), st(1)) = (x, y) and pops.
  Extended angle;
  __asm__("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
  return angle;
}

}  // namespace extended_trig_detail

inline Extended ExtendedArcTangent2(Extended y, Extended x) {
  using namespace extended_trig_detail;
  // The polynomial path takes 0 < |y| <= x / 256 with x well inside the
  // format's range, so that splitting x cannot overflow; zero, infinite and
  // not-a-number operands and every larger angle go to fpatan.
  const Extended size = y < 0.0L ? -y : y;
  if (!(size > 0.0L && size * 256.0L <= x && x < 0x1p+16000L)) return X87ArcTangent2(y, x);

  // q = |y| / x rounded, and its remainder |y| - q x exactly: both factors
  // split into 32-bit halves so that each partial product is exact, and the
  // first subtraction is exact because q x is within a rounding of |y|.
  const Extended inverse = 1.0L / x;
  const Extended q = size / x;
  const Extended qSplit = q * kSplitter;
  const Extended qHigh = qSplit - (qSplit - q);
  const Extended qLow = q - qHigh;
  const Extended xSplit = x * kSplitter;
  const Extended xHigh = xSplit - (xSplit - x);
  const Extended xLow = x - xHigh;
  const Extended remainder = (((size - qHigh * xHigh) - qHigh * xLow) - qLow * xHigh) - qLow * xLow;
  // The remainder over x: the correction to q, below one unit of q, so the
  // rounding of the reciprocal (formed alongside q, not after it) is far
  // below the last place of the result.
  const Extended correction = remainder * inverse;

  // atan(q + correction) = q + correction + q^3 (-1/3 + q^2/5 - ...), the
  // quotient added last.
  const Extended z = q * q;
  const Extended angle = q + (correction + q * z * (kA3 + z * (kA5 + z * (kA7 + z * kA9))));
  return y < 0.0L ? -angle : angle;
}

inline Extended ExtendedSquareRoot(Extended x) {
  Extended root;
  __asm__("fsqrt" : "=t"(root) : "0"(x));
  return root;
}

}  // namespace pathmend
