// Sine, cosine, arc tangent and square root in the extended format, computed
// the same way on every platform, with the accuracy they need so that the
// measured length comes out the same as with correctly rounded functions in
// all but a small share of legs.
//
// Sine and cosine: the argument is reduced by the nearest multiple of pi/128
// (Cody-Waite, pi/128 in three parts, the reduced argument kept as a sum of
// two extended values), the sine and cosine of that multiple come from a
// table to about 128 bits, and those of the rest (at most 1.5 pi/128) from
// short Taylor polynomials evaluated in extended. Valid for |x| below 400
// (the reduction is exact for fewer than 2^14 steps); the distance needs 0 to
// 71.5. Outside that range the result is wrong but nothing else goes wrong.
//   Accuracy over 0 to 71.5 radians, against MPFR: error below 1 unit of
//   the 64-bit significand (largest seen 0.77 units over the tests' 300,000
//   arguments, including those next to every multiple of pi/2); the
//   correctly rounded value for 99.3 % of arguments.
//
// Arc tangent of y/x: for x > 0 and |y| <= x/256 (angles below 2^-8, every
// leg of a track shorter than about 25 km) the quotient is formed with its
// exact remainder and goes into a short polynomial; other vectors use the
// processor's fpatan.
//   Accuracy: within 1 unit of the 64-bit significand (largest seen 0.69
//   units); the polynomial path gives the correctly rounded value for more
//   than 99 % of arguments.
//
// Square root: the processor's fsqrt, correctly rounded to extended.
//
// No C library function is used, so the last bits do not depend on the
// platform's library.
#pragma once

#include "runtime/extended.h"

namespace pathmend {

struct SineCosine {
  Extended sine;
  Extended cosine;
};

// Sine and cosine of x radians, for |x| below 400 (see above).
inline SineCosine ExtendedSinCos(Extended x);

// The angle of the vector (x, y) in radians, between -pi and pi.
inline Extended ExtendedArcTangent2(Extended y, Extended x);

// The square root, correctly rounded to extended (fsqrt).
inline Extended ExtendedSquareRoot(Extended x);

}  // namespace pathmend

#include "geo/extended_trig_inline.h"  // IWYU pragma: export
