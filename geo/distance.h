// Coordinates in degrees, the great-circle distance between two positions and
// the sum of distances into a length in kilometres. The rounding points are
// part of the contract: the measured length written into a track log header
// depends on them to the last bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geo/extended_trig.h"
#include "runtime/extended.h"

namespace pathmend {

// A stored coordinate count (1/1048576 degree) in degrees. Exact: a count has
// at most 32 significant bits.
inline double CoordinateDegrees(std::uint32_t count);

// The sines and cosines of one position's latitude and longitude, each as a
// pair of doubles whose sum rounded to extended is the value the distance
// uses (ExtendedSinCos). A track's consecutive legs share their points, so a
// caller can compute these once per point and use them as point 1 of one leg
// and point 2 of the next.
struct PositionTrig {
  DoublePair sinLat;
  DoublePair cosLat;
  DoublePair sinLon;
  DoublePair cosLon;
};

// The sines and cosines of n positions given in degrees, computed together.
// Each angle becomes radians as (pi * degrees) / 180, the product rounded
// first.
void PositionTrigsOf(const double* latDegrees, const double* lonDegrees, std::size_t n,
                     PositionTrig* trigs);

// The same for one position.
PositionTrig PositionTrigOf(double latDegrees, double lonDegrees);

// The distance in metres between point 1 and point 2 on a sphere of radius
// 6378137 m, by the spherical law of cosines. 0 for s outside (-1, 1). The
// order of the points matters to the last bits: the products are formed in a
// fixed order.
inline double GreatCircleDistance(const PositionTrig& point1, const PositionTrig& point2);

// The same from the coordinates in degrees: point 1 is (lat1, lon1).
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);

// The legs of a walk: metres[i] is the distance from trigs[i] (point 1) to
// trigs[i - 1], and from trigs[0] to `before`; the same doubles as
// GreatCircleDistance, with the legs' arc tangents computed together.
void WalkDistances(const PositionTrig& before, const PositionTrig* trigs, std::size_t n,
                   double* metres);

// Adds a distance in metres to a length in kilometres: metres / 1000 in
// extended, plus the length in extended, rounded to double.
inline double AddKilometres(double lengthKm, double metres);

// The definitions, inline: the length measurement calls them for every point.

namespace distance_detail {

// pi rounded to nearest in extended (significand C90FDAA22168C235); not the
// double nearest pi.
inline constexpr Extended kPi = 0xC90FDAA22168C235p-62L;
inline constexpr Extended kHalfTurnDegrees = 180.0L;
inline constexpr Extended kSphereRadiusMetres = 6378137.0L;

// Degrees to radians: the product pi * degrees is rounded to extended first,
// then divided by 180 and rounded again. Not degrees * (pi / 180).
inline Extended Radians(double degrees) {
  const Extended product = kPi * static_cast<Extended>(degrees);
  return product / kHalfTurnDegrees;
}

// The extended value of a sine or cosine that PositionTrig holds.
inline Extended Value(DoublePair pair) { return ToExtended(pair); }

}  // namespace distance_detail

inline double CoordinateDegrees(std::uint32_t count) {
  // Exact: count has at most 32 bits and 1048576 is 2^20.
  return static_cast<double>(count) / 1048576.0;
}

namespace distance_detail {

// s = T1 + T2 + T3, the cosine of the arc between the points. Three terms,
// each a product formed left to right with every partial product rounded to
// extended, and the full product rounded to double; T1 + T2 is cos lat1 cos
// lat2 cos(lon1 - lon2) without forming the difference of the longitudes.
// The sum: each addition rounded to extended; s stays extended.
inline Extended ArcCosine(const PositionTrig& p1, const PositionTrig& p2) {
  const Extended cosLat1 = Value(p1.cosLat);
  const Extended cosLat2 = Value(p2.cosLat);
  const double t1 = RoundToDouble(((cosLat1 * cosLat2) * Value(p1.cosLon)) * Value(p2.cosLon));
  const double t2 = RoundToDouble(((cosLat1 * Value(p1.sinLon)) * cosLat2) * Value(p2.sinLon));
  const double t3 = RoundToDouble(Value(p1.sinLat) * Value(p2.sinLat));
  return (static_cast<Extended>(t1) + static_cast<Extended>(t2)) + static_cast<Extended>(t3);
}

// The arc is taken only for -1 < s < 1; identical or antipodal points (and
// anything the rounding pushes outside) give 0.
inline bool ArcIsTaken(Extended s) { return s < 1.0L && s > -1.0L; }

// sqrt(1 - s*s), each step rounded to extended, the root correctly rounded:
// arccos s is the angle of (s, this).
inline Extended ArcSine(Extended s) {
  const Extended square = s * s;
  const Extended complement = 1.0L - square;
  return ExtendedSquareRoot(complement);
}

// a * 6378137 rounded to extended, then to double.
inline double Metres(Extended angle) { return RoundToDouble(angle * kSphereRadiusMetres); }

}  // namespace distance_detail

inline double GreatCircleDistance(const PositionTrig& p1, const PositionTrig& p2) {
  using namespace distance_detail;
  const Extended s = ArcCosine(p1, p2);
  if (!ArcIsTaken(s)) return 0.0;
  return Metres(ExtendedArcTangent2(ArcSine(s), s));
}

inline double AddKilometres(double lengthKm, double metres) {
  // q = d / 1000 rounded to extended; q + L rounded to extended; that sum
  // rounded to double. L is never carried in extended between additions.
  const Extended kilometres = static_cast<Extended>(metres) / 1000.0L;
  const Extended sum = kilometres + static_cast<Extended>(lengthKm);
  return RoundToDouble(sum);
}

}  // namespace pathmend
