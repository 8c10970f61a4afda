#include "export/gtm_writer.h"

#include <cstring>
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
  // The line is built in place in the stream's buffer (or, where the stream
  // takes text only through WriteText, in a buffer of its own), and handed
  // over as one item; the time is converted (and may fail) before any of it
  // is handed over.
  static_assert(4 + kCoordinateTextRoom + 1 + kCoordinateTextRoom + kGtmTimeTextRoom +
                    kTenthsTextRoom + 2 <=
                static_cast<int>(kItemRoom));
  char local[kItemRoom];
  char* const room = ItemRoom(stream);
  char* const start = room != nullptr ? room : local;
  char* p = start;
  std::memcpy(p, "t,d,", 4);
  p = CoordinateTextAt(p + 4, point.Lat, 6);
  *p++ = ',';
  p = CoordinateTextAt(p, point.Lon, 6);
  char* const time = PointGtmTimeTextAt(p, point.Time);
  if (time == nullptr) {
    // A locale whose lead bytes claim a byte of the time's picture: the line
    // through a string.
    std::string line(start, p);
    AppendPointGtmTimeText(line, point.Time);
    AppendTenthsText(line, point.Alt);
    line += ",0";
    WriteText(stream, line);
  } else {
    p = TenthsTextAt(time, point.Alt);
    *p++ = ',';
    *p++ = '0';
    if (room != nullptr) {
      ItemWritten(stream, p);
    } else {
      WriteText(stream, {local, static_cast<std::size_t>(p - local)});
    }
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
