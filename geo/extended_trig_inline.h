// The x87 unit's fpatan and fsqrt, which geo/extended_trig.h uses. Each is
// rounded to the extended format by the processor itself.
#pragma once

#include <cstdint>

#include "geo/extended_trig.h"
#include "runtime/extended.h"

#if !(defined(__x86_64__) || defined(__i386__))
#error "the extended arithmetic needs the x87 unit"
#endif

namespace pathmend {
namespace extended_trig_detail {

inline Extended X87ArcTangent2(Extended y, Extended x) {
  // fpatan computes the angle of (st(0), st(1)) = (x, y) and pops.
  Extended angle;
  __asm__("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
  return angle;
}

}  // namespace extended_trig_detail

inline Extended ExtendedSquareRoot(Extended x) {
  Extended root;
  __asm__("fsqrt" : "=t"(root) : "0"(x));
  return root;
}

}  // namespace pathmend
