#include "report/point_trace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geo/date_text.h"
#include "runtime/coordinate_text.h"
#include "runtime/five_decimals.h"
#include "runtime/tenths_text.h"
#include "runtime/text_stream.h"

namespace pathmend {

namespace {

// The trace writes eight lines a point. Each of the six built lines has a
// string of its own that starts with its label and keeps its room from point
// to point: a point cuts it back to the label and appends the rest, so that
// no line allocates memory or copies its label again. The line is written as
// one item and one statement.
class TraceLine {
 public:
  explicit constexpr TraceLine(std::string_view label) noexcept : label_(label) {}
  // The label alone, for the rest of the line to be appended.
  [[gnu::always_inline]] std::string& Start() {
    if (text_.size() < label_.size()) {
      text_.assign(label_);  // the first point
    } else {
      text_.resize(label_.size());
    }
    return text_;
  }

 private:
  std::string_view label_;
  std::string text_;
};

TraceLine latLine("\tLat: ");
TraceLine longLine("\tLong: ");
TraceLine altLine("\tAlt: ");
TraceLine speedLine("\tSpeed: ");
TraceLine timeLine("\tDate&Time: ");
TraceLine lengthLine("\t+ ");

// A line of the trace: the label, the number's text that `append` adds (the
// fixed notation of the value), `unit`.
template <typename Append>
[[gnu::always_inline]] inline void NumberLine(TraceLine& traceLine, Append append,
                                              std::string_view unit = {}) {
  std::string& line = traceLine.Start();
  append(line);
  line.append(unit);
  ConsoleLine(line);
}

// The text of SignedDecimal(value) without a width, in a buffer of its own
// instead of a string: "-" for a negative value, then the magnitude's digits.
class DecimalText {
 public:
  explicit DecimalText(std::int32_t value) {
    // The magnitude in unsigned arithmetic, so -2147483648 needs no special
    // case.
    std::uint32_t magnitude =
        value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
      bytes_[--first_] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) bytes_[--first_] = '-';
  }
  std::string_view View() const { return {bytes_ + first_, sizeof bytes_ - first_}; }

 private:
  char bytes_[11];
  std::size_t first_ = sizeof bytes_;
};

}  // namespace

void TraceStart(std::int32_t pointNumber) {
  WriteText(Console, "\tPoint #");
  WriteText(Console, DecimalText(pointNumber).View());
  EndStatement(Console);
  CheckIo();
}

void TraceSaved(std::int32_t pointsSaved) {
  WriteText(Console, " (Saved Point #");
  WriteText(Console, DecimalText(pointsSaved).View());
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
  NumberLine(latLine, [&](std::string& line) { AppendCoordinateText(line, point.Lat, 15); });
  NumberLine(longLine, [&](std::string& line) { AppendCoordinateText(line, point.Lon, 15); });
  NumberLine(
      altLine, [&](std::string& line) { AppendTenthsText(line, point.Alt); }, " m");
  NumberLine(
      speedLine, [&](std::string& line) { AppendTenthsText(line, point.Speed); }, " km/h");
  // Converted before any character of the line is written: a failure leaves
  // the line unwritten.
  std::string& line = timeLine.Start();
  AppendPointDateTimeText(line, point.Time);
  ConsoleLine(line);
  NumberLine(
      lengthLine, [&](std::string& text) { AppendFiveDecimals(text, lengthMeasured); }, " km");
  ConsoleLine("- - - - - - - - - - - - -");
}

}  // namespace pathmend
