#include "export/gtm_writer.h"

#include <string_view>

#include "export/track_title.h"
#include "geo/date_text.h"
#include "runtime/coordinate_text.h"
#include "runtime/failure.h"
#include "runtime/tenths_text.h"

namespace pathmend {

namespace {

void Line(TextStream& stream, std::string_view text) {
  WriteText(stream, text);
  EndLine(stream);
  CheckIo();
}

}  // namespace

void OpenGtm(TextStream& stream, const std::string& fileName) {
  CreateTextFile(stream, fileName);
  CheckIo();
  Line(stream, "Version,212");
  Line(stream, "");
  Line(stream, "WGS 1984 (GPS),217, 6378137, 298.257223563, 0, 0, 0");
  Line(stream, "USER GRID,0,0,0,0,0");
  Line(stream, "");
}

void WriteGtmPoint(TextStream& stream, const TrackPoint& point) {
  // The line is built in one string that keeps its room and its first four
  // bytes from point to point; the time is converted (and may fail) before
  // any of it is written.
  static std::string line;
  constexpr std::string_view kStart = "t,d,";
  if (line.size() < kStart.size()) {
    line.assign(kStart);  // the first point
  } else {
    line.resize(kStart.size());
  }
  AppendCoordinateText(line, point.Lat, 6);
  line += ',';
  AppendCoordinateText(line, point.Lon, 6);
  AppendPointGtmTimeText(line, point.Time);
  AppendTenthsText(line, point.Alt);
  line += ",0";
  WriteText(stream, line);
  EndLine(stream);
  CheckIo();
}

void CloseGtm(TextStream& stream, const TrackHeader& header) {
  const std::string title = TrackTitle(header);
  Line(stream, "");
  WriteText(stream, "n,");
  WriteText(stream, title);
  WriteText(stream, ",65280,1");
  EndLine(stream);
  CheckIo();
  CloseTextFile(stream);
  CheckIo();
}

}  // namespace pathmend
