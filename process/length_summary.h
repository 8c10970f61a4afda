// The measured length of the saved track, the merge summary and the repair
// of the output header.
#pragma once

#include "geo/distance.h"
#include "process/run_totals.h"
#include "tracklog/track_log.h"

namespace pathmend {

// The legs still to be added to the measured length, and the sines and
// cosines of the last saved point whose leg has been added. AddLeg queues a
// point and measures a whole batch at once: computed back to back, without a
// system call between them, the legs run at the processor's full pace. The
// legs are computed exactly as one by one, and added in the same order.
struct LegCache {
  static constexpr int kBatch = 64;
  PositionTrig savedTrig{};
  int pending = 0;
  double lat[kBatch] = {};  // degrees
  double lon[kBatch] = {};
  bool endsLeg[kBatch] = {};  // false for the first saved point of an input
};

// Queues the leg from the current point to the previous saved point, unless
// the previous saved point is empty (latitude 0). Call it before the saved
// point is replaced. The measured length includes the leg only after
// FlushLegs (or once a batch is full).
void AddLeg(RunTotals& totals, const TrackPoint& current, const TrackPoint& saved, LegCache& cache);

// Adds every queued leg to the measured length, in order. Call it before the
// measured length is read.
void FlushLegs(RunTotals& totals, LegCache& cache);

// Adds an input header's announced point count and length to the totals. The
// length is added in extended and stored as a double; a signalling NaN, a sum
// of opposite infinities or a sum beyond the double range fails.
void AddAnnounced(RunTotals& totals, const TrackHeader& header);

// When points were dropped or inputs joined: prints the summary and, for a
// track log output, writes the true point count and measured length into the
// output's header. `output` is null for an export.
void SummaryAndRepair(const RunTotals& totals, TrackFile* output);

}  // namespace pathmend
