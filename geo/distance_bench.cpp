// Speed of the distance: plain; with each point's sines and cosines reused as
// point 1 of one leg and point 2 of the next, one point at a time (as the
// verbose trace measures) and in batches of 64 points (as the length
// measurement queues them); and the sine-cosine pair alone, one argument at a
// time and in batches.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "geo/distance.h"
#include "geo/extended_trig.h"

namespace {

struct Position {
  double lat, lon;
};

// A walk of short steps around 47, 8, as a track log holds.
std::vector<Position> Track() {
  std::vector<Position> points;
  std::uint32_t lat = 49283072u, lon = 8388608u, seed = 1u;
  for (int i = 0; i < 1024; ++i) {
    seed = seed * 1664525u + 1013904223u;
    lat += seed >> 26;
    lon += (seed >> 20) & 63u;
    points.push_back({pathmend::CoordinateDegrees(lat), pathmend::CoordinateDegrees(lon)});
  }
  return points;
}

void GreatCircleDistancePlain(benchmark::State& state) {
  const std::vector<Position> points = Track();
  std::size_t i = 1;
  for (auto _ : state) {
    const Position& p1 = points[i];
    const Position& p2 = points[i - 1];
    benchmark::DoNotOptimize(pathmend::GreatCircleDistance(p1.lat, p1.lon, p2.lat, p2.lon));
    i = i + 1 < points.size() ? i + 1 : 1;
  }
}
BENCHMARK(GreatCircleDistancePlain);

void GreatCircleDistanceReusingTrig(benchmark::State& state) {
  const std::vector<Position> points = Track();
  std::size_t i = 1;
  pathmend::PositionTrig previous = pathmend::PositionTrigOf(points[0].lat, points[0].lon);
  for (auto _ : state) {
    const pathmend::PositionTrig current = pathmend::PositionTrigOf(points[i].lat, points[i].lon);
    benchmark::DoNotOptimize(pathmend::GreatCircleDistance(current, previous));
    previous = current;
    if (++i == points.size()) {
      i = 1;
      previous = pathmend::PositionTrigOf(points[0].lat, points[0].lon);
    }
  }
}
BENCHMARK(GreatCircleDistanceReusingTrig);

// Per point: the sines and cosines of 64 points computed together, then the
// 64 legs, then their sum, as the length measurement does it.
void LegsInBatchesOf64(benchmark::State& state) {
  const std::vector<Position> points = Track();
  constexpr std::size_t kBatch = 64;
  std::vector<double> lat, lon;
  for (const Position& p : points) {
    lat.push_back(p.lat);
    lon.push_back(p.lon);
  }
  pathmend::PositionTrig trig[kBatch];
  pathmend::PositionTrig saved = pathmend::PositionTrigOf(points[0].lat, points[0].lon);
  double length = 0.0;
  std::size_t start = 0;
  for (auto _ : state) {
    pathmend::PositionTrigsOf(&lat[start], &lon[start], kBatch, trig);
    double metres[kBatch];
    pathmend::WalkDistances(saved, trig, kBatch, metres);
    for (const double leg : metres) length = pathmend::AddKilometres(length, leg);
    saved = trig[kBatch - 1];
    start = start + 2 * kBatch <= points.size() ? start + kBatch : 0;
  }
  benchmark::DoNotOptimize(length);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
}
BENCHMARK(LegsInBatchesOf64);

void SineCosinePair(benchmark::State& state) {
  std::vector<pathmend::Extended> arguments;
  for (int i = 0; i < 1024; ++i) arguments.push_back(static_cast<pathmend::Extended>(i) * 0.0698L);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pathmend::ExtendedSinCos(arguments[i]));
    i = (i + 1) % arguments.size();
  }
}
BENCHMARK(SineCosinePair);

}  // namespace

namespace {

// Per argument, 128 arguments at a time (a batch's latitudes and longitudes).
void SineCosinePairsInBatches(benchmark::State& state) {
  constexpr std::size_t kCount = 128;
  std::vector<double> highs, lows;
  for (std::size_t i = 0; i < kCount; ++i) {
    const pathmend::DoublePair pair =
        pathmend::SplitExtended(static_cast<pathmend::Extended>(i) * 0.0698L + 0.001L);
    highs.push_back(pair.high);
    lows.push_back(pair.low);
  }
  std::vector<double> sh(kCount), sl(kCount), ch(kCount), cl(kCount);
  for (auto _ : state) {
    pathmend::SineCosinePairs(highs.data(), lows.data(), kCount, sh.data(), sl.data(), ch.data(),
                              cl.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(SineCosinePairsInBatches);

}  // namespace
