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
    SineCosinePairs(highs, lows, 2 * count, sineHighs, sineLows, cosineHighs, cosineLows);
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

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
  return GreatCircleDistance(PositionTrigOf(lat1, lon1), PositionTrigOf(lat2, lon2));
}

}  // namespace pathmend
