#include "process/length_summary.h"

#include "runtime/fixed_notation.h"
#include "runtime/float_checks.h"
#include "runtime/number_text.h"
#include "runtime/text_stream.h"

namespace pathmend {

void AddLeg(RunTotals& totals, const TrackPoint& current, const TrackPoint& saved,
            LegCache& cache) {
  const int i = cache.pending;
  cache.lat[i] = CoordinateDegrees(current.Lat);
  cache.lon[i] = CoordinateDegrees(current.Lon);
  // A saved point with latitude 0 is the empty one: the current point is the
  // first saved point of its input, so no leg joins two inputs.
  cache.endsLeg[i] = saved.Lat != 0;
  cache.pending = i + 1;
  if (cache.pending == LegCache::kBatch) FlushLegs(totals, cache);
}

void FlushLegs(RunTotals& totals, LegCache& cache) {
  // Each point's sines and cosines, then each leg's distance, then the sum
  // in order: the first two loops have no chain from one point to the next.
  PositionTrig trig[LegCache::kBatch];
  double metres[LegCache::kBatch];
  const int n = cache.pending;
  if (n == 0) return;
  PositionTrigsOf(cache.lat, cache.lon, static_cast<std::size_t>(n), trig);
  WalkDistances(cache.savedTrig, trig, static_cast<std::size_t>(n), metres);
  for (int i = 0; i < n; ++i) {
    if (cache.endsLeg[i]) totals.lengthMeasured = AddKilometres(totals.lengthMeasured, metres[i]);
  }
  cache.savedTrig = trig[n - 1];
  cache.pending = 0;
}

void AddAnnounced(RunTotals& totals, const TrackHeader& header) {
  totals.pointsAnnounced = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(totals.pointsAnnounced) + header.PointCount);
  totals.lengthAnnounced =
      StoreDouble(AddChecked(LoadDouble(totals.lengthAnnounced), LoadDouble(header.Length)));
}

void SummaryAndRepair(const RunTotals& totals, TrackFile* output) {
  if (totals.pointsSaved == totals.pointsAnnounced && totals.filesRead <= 1) return;

  ConsoleLine("- - - - - - - - - - - - -");
  ConsoleLine("Repair/Append: ");
  ConsoleLine("  Tracks: " + SignedDecimal(totals.filesRead));
  ConsoleLine("  Points: " + SignedDecimal(totals.pointsAnnounced) + " -> " +
              SignedDecimal(totals.pointsSaved));
  ConsoleLine("  Length: " + FixedNotation(LoadDouble(totals.lengthAnnounced), 5) + " -> " +
              FixedNotation(LoadDouble(totals.lengthMeasured), 5) + " km");

  if (output == nullptr) return;
  TrackHeader header = ReadHeaderAtStart(*output);
  header.PointCount = static_cast<std::uint32_t>(totals.pointsSaved);
  header.Length = totals.lengthMeasured;
  RewriteHeader(*output, header);
}

}  // namespace pathmend
