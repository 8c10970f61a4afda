// Sine, cosine, arc tangent and square root in the extended format, computed
// the same way on every platform, with the accuracy they need so that the
// measured length comes out the same as with correctly rounded functions in
// all but a tiny share of legs.
//
// Sine and cosine: the argument, as the sum of two doubles, is reduced by the
// nearest multiple of pi/1024 (pi/1024 in four parts, about 160 bits, every
// rounding error of the reduction kept), the sine and cosine of that multiple
// come from a table of pairs of doubles (106 bits), and those of the rest (at
// most pi/2048) from short polynomials; the sum is formed in pairs of doubles
// and rounded once to extended. Vectors of doubles (SSE2, or AVX2 where the
// processor has it) compute several arguments at once; every instruction set
// gives the same bits. Valid for |x| below 400 (the reduction is exact for
// fewer than 2^17 steps); the distance needs 0 to 71.5. Outside that range
// the result is wrong but nothing else goes wrong.
//   Accuracy over 0 to 71.5 radians, against MPFR: error at most 0.5 units of
//   the 64-bit significand plus about 2^-8 units next to a zero of the sine
//   or cosine, far less elsewhere; over the tests' 300,000 arguments
//   (including those next to every multiple of pi/2) every value but a few
//   is the correctly rounded one.
//
// Arc tangent of y/x: for x > 0 and |y| <= x/256 (angles below 2^-8, every
// leg of a track shorter than about 25 km) the quotient is formed with its
// exact remainder in pairs of doubles and goes into a short polynomial whose
// leading term is kept exactly; the sum is rounded once to extended. The
// same vectors compute many at once. Other vectors use the processor's
// fpatan.
//   Accuracy: the small-angle path's pair is within about 2^-100 of the
//   angle, so its result is the correctly rounded one but for arguments
//   next to a halfway point (none in the tests' 140,000); fpatan is within
//   1 unit of the 64-bit significand.
//
// Square root: the processor's fsqrt, correctly rounded to extended.
//
// No C library function is used, so the last bits do not depend on the
// platform's library.
#pragma once

#include <cstddef>

#include "runtime/extended.h"

namespace pathmend {

struct SineCosine {
  Extended sine;
  Extended cosine;
};

// A value kept as the sum of two doubles: high, and low, the rest.
struct DoublePair {
  double high;
  double low;
};

// The sum rounded to extended (one rounding).
inline Extended ToExtended(DoublePair pair) {
  return static_cast<Extended>(pair.high) + static_cast<Extended>(pair.low);
}

// An extended value as the double nearest to it and the rest, which is exact
// in a double (it has at most 11 significant bits). For |x| below the double
// range, 2^1024.
inline DoublePair SplitExtended(Extended x) {
  const double high = RoundToDouble(x);
  return {high, RoundToDouble(x - static_cast<Extended>(high))};
}

// Sine and cosine of x radians, for |x| below 400 (see above), each the
// extended value nearest to the pair SineCosinePairs gives.
SineCosine ExtendedSinCos(Extended x);

// The batch functions below are fastest when n is a multiple of this: the
// widest vectors hold that many doubles. A caller can pad its arrays (with
// arguments 0, or the vector (1, 0)) to have n so.
inline constexpr std::size_t kTrigVectorWidth = 4;

// Sine and cosine of n arguments at once, each argument given as
// highs[i] + lows[i] (as SplitExtended gives it, |x| below 400 and not below
// 2^-32) and each result as a pair whose sum, rounded to extended, is the
// sine or cosine.
void SineCosinePairs(const double* highs, const double* lows, std::size_t n, double* sineHighs,
                     double* sineLows, double* cosineHighs, double* cosineLows);

// The angle of the vector (x, y) in radians, between -pi and pi.
Extended ExtendedArcTangent2(Extended y, Extended x);

// True when the angle of (x, y) is the small-angle path's pair for y and x as
// they stand: 0 < y <= x / 256 with x between 2^-64 and 2^64.
inline bool IsSmallAngle(Extended y, Extended x) {
  return y > 0.0L && y * 256.0L <= x && x >= 0x1p-64L && x <= 0x1p64L;
}

// The angles of n vectors (x, y) with 0 <= y <= x / 256 and x between 2^-64
// and 2^64, each y and x given as a pair (SplitExtended) and each angle
// returned as one; ExtendedArcTangent2 rounds the same pair.
void SmallArcTangentPairs(const double* yHighs, const double* yLows, const double* xHighs,
                          const double* xLows, std::size_t n, double* highs, double* lows);

// The square root, correctly rounded to extended (fsqrt).
inline Extended ExtendedSquareRoot(Extended x);

namespace extended_trig_detail {

// For the tests: whether the processor has the wide vectors, and the pairs
// computed with the wide (AVX2) or the narrow (SSE2) steps.
bool WideStepsAvailable();
void SineCosinePairsWith(bool wide, const double* highs, const double* lows, std::size_t n,
                         double* sineHighs, double* sineLows, double* cosineHighs,
                         double* cosineLows);
void SmallArcTangentPairsWith(bool wide, const double* yHighs, const double* yLows,
                              const double* xHighs, const double* xLows, std::size_t n,
                              double* highs, double* lows);

}  // namespace extended_trig_detail

}  // namespace pathmend

#include "geo/extended_trig_inline.h"  // IWYU pragma: export
