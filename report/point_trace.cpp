#include "report/point_trace.h"

#include <string>
#include <string_view>

#include "geo/date_text.h"
#include "geo/date_time.h"
#include "geo/distance.h"
#include "runtime/fixed_notation.h"
#include "runtime/number_text.h"
#include "runtime/text_stream.h"

namespace pathmend {

namespace {

// The trace writes eight lines a point: each is built in one string that
// keeps its room from line to line and point to point, so that no line
// allocates memory, and is written as one item and one statement.
std::string line;

// A line of the trace: `label`, the number in fixed notation, `unit`.
[[gnu::always_inline]] inline void NumberLine(std::string_view label, Extended value, int decimals,
                                              std::string_view unit = {}) {
  line.assign(label);
  AppendFixedNotation(line, value, decimals);
  line.append(unit);
  ConsoleLine(line);
}

}  // namespace

void TraceStart(std::int32_t pointNumber) {
  WriteText(Console, "\tPoint #");
  WriteText(Console, SignedDecimal(pointNumber));
  EndStatement(Console);
  CheckIo();
}

void TraceSaved(std::int32_t pointsSaved) {
  WriteText(Console, " (Saved Point #");
  WriteText(Console, SignedDecimal(pointsSaved));
  WriteText(Console, ")");
  EndStatement(Console);
  CheckIo();
}

void TraceFinish(const TrackPoint& point, double lengthMeasured) {
  EndLine(Console);
  CheckIo();
  NumberLine("\tLat: ", CoordinateDegrees(point.Lat), 15);
  NumberLine("\tLong: ", CoordinateDegrees(point.Lon), 15);
  // Tenths divided in extended: always the exact m div 10 "." m mod 10.
  NumberLine("\tAlt: ", static_cast<Extended>(point.Alt) / 10, 1, " m");
  NumberLine("\tSpeed: ", static_cast<Extended>(point.Speed) / 10, 1, " km/h");
  // Converted before any character of the line is written.
  const std::string time = DefaultDateTimeText(PointTimeToLocal(point.Time));
  line.assign("\tDate&Time: ");
  line.append(time);
  ConsoleLine(line);
  NumberLine("\t+ ", lengthMeasured, 5, " km");
  ConsoleLine("- - - - - - - - - - - - -");
}

}  // namespace pathmend
