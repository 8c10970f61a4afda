#include "export/kml_writer.h"

#include "export/track_title.h"
#include "export/xml_text.h"
#include "runtime/coordinate_text.h"
#include "runtime/failure.h"
#include "runtime/tenths_text.h"

namespace pathmend {

namespace {

// The prologue around the title. The root element kml carries the KML 2.0
// namespace, as KML readers require; the title is escaped and in UTF-8.
constexpr std::string_view kPrologueStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<kml xmlns=\"http://earth.google.com/kml/2.0\"><Document><Placemark><name>";
constexpr std::string_view kPrologueEnd =
    "</name><Style><LineStyle><color>FF00FF00</color><width>1</width></LineStyle></Style>"
    "<LineString><coordinates>";
constexpr std::string_view kEpilogue = "</coordinates></LineString></Placemark></Document></kml>";

}  // namespace

void OpenKml(TextStream& stream, const std::string& fileName, const TrackHeader& header) {
  CreateTextFile(stream, fileName);
  CheckIo();
  const std::string title = XmlText(TrackTitle(header));
  WriteText(stream, kPrologueStart);
  WriteText(stream, title);
  WriteText(stream, kPrologueEnd);
  EndLine(stream);
  CheckIo();
}

void WriteKmlPoint(TextStream& stream, const TrackPoint& point) {
  // The line is built in place in the stream's buffer and handed over as one
  // item: FixedNotation's texts of the degrees (15 decimals) and of the
  // altitude's tenths (1 decimal), from the integers.
  constexpr std::size_t kRoom = 2 * kCoordinateTextRoom + 2 + kTenthsTextRoom;
  WriteItem<kRoom>(stream, [&](char* p) {
    p = CoordinateTextAt(p, point.Lon, 15);
    *p++ = ',';
    p = CoordinateTextAt(p, point.Lat, 15);
    *p++ = ',';
    return TenthsTextAt(p, point.Alt);
  });
  EndLine(stream);
  CheckIo();
}

void CloseKml(TextStream& stream) {
  WriteText(stream, kEpilogue);
  EndLine(stream);
  CheckIo();
  CloseTextFile(stream);
  CheckIo();
}

}  // namespace pathmend
