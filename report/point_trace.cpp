#include "report/point_trace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geo/date_text.h"
#include "runtime/coordinate_text.h"
#include "runtime/five_decimals.h"
#include "runtime/number_text.h"
#include "runtime/tenths_text.h"
#include "runtime/text_stream.h"

namespace pathmend {

namespace {

// The trace writes eight lines a point, each as one item and one statement.
// The number lines and the time's line are built in place in the console's
// buffer (or, where the console takes text only through WriteText or the
// time's text is long, in a buffer of their own).
// The room the number lines need: the longest label, the longest number text
// and the longest unit.
constexpr std::size_t kNumberLineRoom = 12 + kFiveDecimalsRoom + 5;
static_assert(kNumberLineRoom <= kItemRoom && kCoordinateTextRoom <= kFiveDecimalsRoom &&
              kTenthsTextRoom <= kFiveDecimalsRoom);

// A line of the trace: the label, the number's text that `write` writes at
// a pointer (the fixed notation of the value), `unit`.
template <typename Write>
[[gnu::always_inline]] inline void NumberLine(std::string_view label, Write write,
                                              std::string_view unit = {}) {
  WriteItem<kNumberLineRoom>(Console, [&](char* p) {
    std::copy_n(label.data(), label.size(), p);
    p = write(p + label.size());
    std::copy_n(unit.data(), unit.size(), p);
    return p + unit.size();
  });
  EndLine(Console);
  CheckIo();
}

// A line of the trace: the label (at most 16 bytes) and the text (at most
// 256, the longest date text).
void TextLine(std::string_view label, std::string_view text) {
  char local[16 + 256];
  const std::size_t size = label.size() + text.size();
  char* const room = ItemRoom(Console);
  char* const start = room != nullptr && size <= kItemRoom ? room : local;
  std::copy_n(label.data(), label.size(), start);
  std::copy_n(text.data(), text.size(), start + label.size());
  if (start == room) {
    ItemWritten(Console, room + size);
  } else {
    WriteText(Console, {local, size});
  }
  EndLine(Console);
  CheckIo();
}

}  // namespace

void TraceStart(std::int32_t pointNumber) {
  WriteText(Console, "\tPoint #");
  WriteItem<kSignedDecimalRoom>(Console, [&](char* p) { return SignedDecimalAt(p, pointNumber); });
  EndStatement(Console);
  CheckIo();
}

void TraceSaved(std::int32_t pointsSaved) {
  WriteText(Console, " (Saved Point #");
  WriteItem<kSignedDecimalRoom>(Console, [&](char* p) { return SignedDecimalAt(p, pointsSaved); });
  WriteText(Console, ")");
  EndStatement(Console);
  CheckIo();
}

void TraceFinish(const TrackPoint& point, double lengthMeasured) {
  EndLine(Console);
  CheckIo();
  // The degrees of the counts with 15 decimals, the tenths with 1 (always
  // the exact m div 10 "." m mod 10): FixedNotation's texts, from the
  // integers.
  NumberLine("\tLat: ", [&](char* out) { return CoordinateTextAt(out, point.Lat, 15); });
  NumberLine("\tLong: ", [&](char* out) { return CoordinateTextAt(out, point.Lon, 15); });
  NumberLine(
      "\tAlt: ", [&](char* out) { return TenthsTextAt(out, point.Alt); }, " m");
  NumberLine(
      "\tSpeed: ", [&](char* out) { return TenthsTextAt(out, point.Speed); }, " km/h");
  // Converted before any character of the line is written: a failure leaves
  // the line unwritten.
  const std::string_view time = PointDateTimeText(point.Time);
  TextLine("\tDate&Time: ", time);
  NumberLine(
      "\t+ ", [&](char* out) { return FiveDecimalsAt(out, lengthMeasured); }, " km");
  ConsoleLine("- - - - - - - - - - - - -");
}

}  // namespace pathmend
