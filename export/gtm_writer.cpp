#include "export/gtm_writer.h"

#include <algorithm>
#include <string>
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
  // The line is built in place in the stream's buffer and handed over as one
  // item; the time is converted (and may fail) before any of it is handed
  // over.
  constexpr std::size_t kRoom =
      4 + 2 * kCoordinateTextRoom + 1 + kGtmTimeTextRoom + kTenthsTextRoom + 2;
  if (PointGtmTimeTextIsPlain()) {
    WriteItem<kRoom>(stream, [&](char* p) {
      constexpr std::string_view kStart = "t,d,";
      std::copy_n(kStart.data(), kStart.size(), p);
      p = CoordinateSixDecimalsAt(p + kStart.size(), point.Lat);
      *p++ = ',';
      p = CoordinateSixDecimalsAt(p, point.Lon);
      p = PointGtmTimeTextAt(p, point.Time);
      p = TenthsTextAt(p, point.Alt);
      *p++ = ',';
      *p++ = '0';
      return p;
    });
  } else {
    // A locale whose lead bytes claim a byte of the time's picture: the time
    // through the renderer, the line in a string.
    std::string line("t,d,");
    AppendCoordinateText(line, point.Lat, 6);
    line += ',';
    AppendCoordinateText(line, point.Lon, 6);
    AppendPointGtmTimeText(line, point.Time);
    AppendTenthsText(line, point.Alt);
    line += ",0";
    WriteText(stream, line);
  }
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
