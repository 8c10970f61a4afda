#include "geo/distance.h"

namespace pathmend {

void PositionTrigsOf(const double* latDegrees, const double* lonDegrees, std::size_t n,
                     PositionTrig* trigs) {
  // A chunk's latitudes, then its longitudes: radians in extended, kept as
  // pairs of doubles, and their sines and cosines computed together.
  constexpr std::size_t kChunk = 64;
  double highs[2 * kChunk];
  double lows[2 * kChunk];
  double sineHighs[2 * kChunk];
  double sineLows[2 * kChunk];
  double cosineHighs[2 * kChunk];
  double cosineLows[2 * kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t count = n - start < kChunk ? n - start : kChunk;
    for (std::size_t i = 0; i < count; ++i) {
      const DoublePair lat = SplitExtended(distance_detail::Radians(latDegrees[start + i]));
      const DoublePair lon = SplitExtended(distance_detail::Radians(lonDegrees[start + i]));
      highs[i] = lat.high;
      lows[i] = lat.low;
      highs[count + i] = lon.high;
      lows[count + i] = lon.low;
    }
    // Padded with arguments 0 to whole vectors.
    std::size_t padded = 2 * count;
    for (; padded % kTrigVectorWidth != 0; ++padded) highs[padded] = lows[padded] = 0.0;
    SineCosinePairs(highs, lows, padded, sineHighs, sineLows, cosineHighs, cosineLows);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t j = count + i;
      trigs[start + i] = {{sineHighs[i], sineLows[i]},
                          {cosineHighs[i], cosineLows[i]},
                          {sineHighs[j], sineLows[j]},
                          {cosineHighs[j], cosineLows[j]}};
    }
  }
}

PositionTrig PositionTrigOf(double latDegrees, double lonDegrees) {
  PositionTrig trig{};
  PositionTrigsOf(&latDegrees, &lonDegrees, 1, &trig);
  return trig;
}

void WalkDistances(const PositionTrig& before, const PositionTrig* trigs, std::size_t n,
                   double* metres) {
  using namespace distance_detail;
  // Per chunk: each leg's s and y in extended, then the small angles'
  // arc tangents together, then the metres. A leg whose angle is not small
  // has it from fpatan at once (ExtendedArcTangent2 decides the same way);
  // its lane of the vectors gets the vector (1, 0).
  constexpr std::size_t kChunk = 64;
  enum class Arc : unsigned char { None, Small, Large };
  double yHighs[kChunk];
  double yLows[kChunk];
  double xHighs[kChunk];
  double xLows[kChunk];
  double highs[kChunk];
  double lows[kChunk];
  Arc arcs[kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t count = n - start < kChunk ? n - start : kChunk;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t leg = start + i;
      const Extended s = ArcCosine(trigs[leg], leg == 0 ? before : trigs[leg - 1]);
      DoublePair y{0.0, 0.0};
      DoublePair x{1.0, 0.0};
      arcs[i] = Arc::None;
      if (ArcIsTaken(s)) {
        const Extended sine = ArcSine(s);
        if (IsSmallAngle(sine, s)) {
          arcs[i] = Arc::Small;
          y = SplitExtended(sine);
          x = SplitExtended(s);
        } else {
          arcs[i] = Arc::Large;
          const DoublePair angle = SplitExtended(ExtendedArcTangent2(sine, s));
          highs[i] = angle.high;
          lows[i] = angle.low;
        }
      }
      yHighs[i] = y.high;
      yLows[i] = y.low;
      xHighs[i] = x.high;
      xLows[i] = x.low;
    }
    // Padded with vectors (1, 0) to whole vectors.
    std::size_t padded = count;
    for (; padded % kTrigVectorWidth != 0; ++padded) {
      yHighs[padded] = yLows[padded] = xLows[padded] = 0.0;
      xHighs[padded] = 1.0;
    }
    double smallHighs[kChunk];
    double smallLows[kChunk];
    SmallArcTangentPairs(yHighs, yLows, xHighs, xLows, padded, smallHighs, smallLows);
    for (std::size_t i = 0; i < count; ++i) {
      switch (arcs[i]) {
        case Arc::None: metres[start + i] = 0.0; break;
        case Arc::Small:
          metres[start + i] = Metres(ToExtended({smallHighs[i], smallLows[i]}));
          break;
        case Arc::Large: metres[start + i] = Metres(ToExtended({highs[i], lows[i]})); break;
      }
    }
  }
}

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
  return GreatCircleDistance(PositionTrigOf(lat1, lon1), PositionTrigOf(lat2, lon2));
}

}  // namespace pathmend
