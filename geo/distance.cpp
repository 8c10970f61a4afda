#include "geo/distance.h"

namespace pathmend {

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
  return GreatCircleDistance(PositionTrigOf(lat1, lon1), PositionTrigOf(lat2, lon2));
}

}  // namespace pathmend
