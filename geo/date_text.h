// Text forms of date-time values: the picture renderer, the default text and
// the GPS TrackMaker point time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geo/date_time.h"
#include "geo/locale_formats.h"

namespace pathmend {

// The picture of GtmTimeText: month/day/year with slashes that never change,
// then the 24-hour time with the locale's time separator, between commas.
inline constexpr std::string_view kGtmTimePicture = ",mm\"/\"dd\"/\"yy,hh:nn:ss,";

// Renders a picture (see date_text.cpp for the picture language); an empty
// picture renders as "c". The result is at most 256 bytes. Values outside
// 0001-01-01 to 9999-12-31 fail as SplitDateTime does.
std::string RenderDateTime(std::string_view picture, DateTimeValue value,
                           const LocaleFormats& formats);
std::string RenderDateTime(std::string_view picture, DateTimeValue value);

// The short date, then, unless hour, minute and second are all zero, a space
// and the long time.
std::string DefaultDateTimeText(DateTimeValue value, const LocaleFormats& formats);
std::string DefaultDateTimeText(DateTimeValue value);

// ",MM/DD/YY,HH:NN:SS," with the locale's time separator in place of ":".
std::string GtmTimeText(DateTimeValue value, const LocaleFormats& formats);
std::string GtmTimeText(DateTimeValue value);

// The same text, appended to `text`: the text export calls this once a point
// and reuses its line. The value is split (and may fail) before anything is
// appended.
void AppendGtmTimeText(std::string& text, DateTimeValue value, const LocaleFormats& formats);
// The same of a value's fields.
void AppendGtmTimeText(std::string& text, const DateTimeFields& time, const LocaleFormats& formats);

// A picture read once into a list of steps, for texts of many values: the
// steps write, for a value's fields, the bytes RenderDateTime writes for the
// value (the same 256-byte limit included). The formats are copied in. The
// text of the leading steps that read only the date (no time field, no era)
// is kept for the last day written and reused while the day is the same.
class CompiledPicture {
 public:
  CompiledPicture(std::string_view picture, const LocaleFormats& formats);

  // Appends the text of the fields to `text`.
  void Append(std::string& text, const DateTimeFields& time);
  // The same text, in the picture's own bytes: valid until its next call.
  std::string_view Text(const DateTimeFields& time);

  // How many leading steps read only the date.
  std::size_t DateSteps() const { return dateSteps_; }

  // What a step does; the picture's reader names the fields with it.
  enum class StepKind : std::uint8_t;

 private:
  struct Compiler;  // the reader's pieces into steps
  struct Step {
    StepKind kind;
    std::uint8_t digits = 0;  // the least number of digits of a number
    bool flag = false;        // hour: on the 12-hour clock; era: the name
    // Text: its place in texts_ and length; a field: the text that follows
    // it; marker: the am text; skip: `size` is how many steps.
    std::uint32_t first = 0;
    std::uint32_t size = 0;
    std::uint32_t second = 0;  // marker: the pm text's place; era: the run
    std::uint32_t secondSize = 0;
  };

  void AddText(std::string_view text);
  void AddStep(StepKind kind, std::uint8_t digits = 0, bool flag = false);
  void AddMarker(std::string_view am, std::string_view pm);
  void AddEra(bool name, std::size_t run);
  template <typename Output>
  void Run(Output& out, const DateTimeFields& time, std::size_t from, std::size_t to) const;

  LocaleFormats formats_;
  std::vector<Step> steps_;
  std::string texts_;
  // The last step ends in a text that a new text may extend (a text step,
  // or a field's following text).
  bool mergeText_ = false;
  bool sealed_ = false;  // the last step ends the default text's time part
  std::size_t dateSteps_ = 0;
  // The output, whose first keptSize_ bytes are the date steps' text for the
  // day kept; keptYear_ 0 when none.
  std::array<char, 256> bytes_{};
  std::size_t keptSize_ = 0;
  std::uint16_t keptYear_ = 0;
  std::uint16_t keptMonth_ = 0;
  std::uint16_t keptDay_ = 0;
};

// DefaultDateTimeText(PointTimeToLocal(fileTime)) appended to `text`, with
// the run's formats and the local zone's offset now, computed without the
// value: the count is split by a PointTimeSplitter and the default text
// written by a CompiledPicture of "c", both kept between calls (the picture
// is compiled again when LoadLocaleFormats has run since). Fails where
// PointTimeToLocal fails, before anything is appended.
void AppendPointDateTimeText(std::string& text, std::uint64_t fileTime);
// The same text, in bytes of its own that the next call reuses.
std::string_view PointDateTimeText(std::uint64_t fileTime);

// AppendGtmTimeText(text, PointTimeToLocal(fileTime), RunLocaleFormats())
// in the same way.
void AppendPointGtmTimeText(std::string& text, std::uint64_t fileTime);

// The most characters of the GPS TrackMaker point time in the common case.
inline constexpr int kGtmTimeTextRoom = 19;

// True unless the locale's lead bytes claim a byte of the time's picture:
// then only AppendPointGtmTimeText writes the text (through the renderer).
bool PointGtmTimeTextIsPlain();

// Where PointGtmTimeTextIsPlain: the same text written at `out`, which has
// kGtmTimeTextRoom bytes of room; returns its end. Fails where
// PointTimeToLocal fails.
char* PointGtmTimeTextAt(char* out, std::uint64_t fileTime);

}  // namespace pathmend
