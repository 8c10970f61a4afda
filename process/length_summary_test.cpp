#include "process/length_summary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace pathmend {
namespace {

// One saved point of a run: its coordinates, and whether the driver cleared
// the saved point before it (the first point of an input).
struct Step {
  TrackPoint point;
  bool startsInput;
};

// The measured length leg by leg, each leg computed and added as the point
// comes: the rule the queued legs must reproduce to the bit.
double LegByLeg(const std::vector<Step>& steps) {
  double length = 0.0;
  TrackPoint saved{};
  for (const Step& step : steps) {
    if (step.startsInput) saved = TrackPoint{};
    if (saved.Lat != 0) {
      const double metres =
          GreatCircleDistance(CoordinateDegrees(step.point.Lat), CoordinateDegrees(step.point.Lon),
                              CoordinateDegrees(saved.Lat), CoordinateDegrees(saved.Lon));
      length = AddKilometres(length, metres);
    }
    saved = step.point;
  }
  return length;
}

// A walk of short steps with a new input every so often, and now and then a
// point exactly on latitude 0 (which, as the previous saved point, ends no
// leg either).
std::vector<Step> Walk(int count, std::mt19937& random) {
  std::vector<Step> steps;
  std::uint32_t lat = 49283072u, lon = 8388608u;
  for (int i = 0; i < count; ++i) {
    lat += static_cast<std::uint32_t>(random() % 200u);
    lon += static_cast<std::uint32_t>(random() % 200u);
    TrackPoint point;
    point.Lat = random() % 97u == 0 ? 0u : lat;
    point.Lon = lon;
    steps.push_back({point, i == 0 || random() % 150u == 0});
  }
  return steps;
}

// Runs the steps through AddLeg as the driver does; `flushEvery` > 0 also
// flushes after that many points (the verbose trace flushes after each).
double Queued(const std::vector<Step>& steps, int flushEvery) {
  RunTotals totals;
  LegCache cache;
  TrackPoint saved{};
  int sinceFlush = 0;
  for (const Step& step : steps) {
    if (step.startsInput) {
      FlushLegs(totals, cache);  // the end of the previous input
      saved = TrackPoint{};
    }
    AddLeg(totals, step.point, saved, cache);
    saved = step.point;
    if (flushEvery > 0 && ++sinceFlush == flushEvery) {
      FlushLegs(totals, cache);
      sinceFlush = 0;
    }
  }
  FlushLegs(totals, cache);
  return totals.lengthMeasured;
}

TEST(AddLeg, QueuedLegsGiveTheLengthOfLegByLeg) {
  std::mt19937 random(20261211u);
  // Point counts on both sides of the batch size and its multiples.
  const int batch = LegCache::kBatch;
  for (const int count : {0, 1, 2, batch - 1, batch, batch + 1, 2 * batch, 2 * batch + 1, 5000}) {
    const std::vector<Step> steps = Walk(count, random);
    const double expected = LegByLeg(steps);
    if (count > 2) {
      EXPECT_GT(expected, 0.0) << count;
    }
    for (const int flushEvery : {0, 1, 7, batch}) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Queued(steps, flushEvery)),
                std::bit_cast<std::uint64_t>(expected))
          << count << " points, flushed every " << flushEvery;
    }
  }
}

TEST(AddLeg, TheLengthIncludesALegOnlyAfterAFlush) {
  RunTotals totals;
  LegCache cache;
  TrackPoint first, second;
  first.Lat = 49283072u, first.Lon = 8388608u;
  second.Lat = 50331648u, second.Lon = 8388608u;
  AddLeg(totals, first, TrackPoint{}, cache);
  AddLeg(totals, second, first, cache);
  EXPECT_EQ(totals.lengthMeasured, 0.0);
  FlushLegs(totals, cache);
  EXPECT_EQ(totals.lengthMeasured, 111.3194907932783);  // 111319.49079327831 m
  FlushLegs(totals, cache);                             // nothing queued: no change
  EXPECT_EQ(totals.lengthMeasured, 111.3194907932783);
}

}  // namespace
}  // namespace pathmend
