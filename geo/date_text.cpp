// The picture language, read left to right in steps:
//   "..." or '...'  copied without the quotes (to the end if unclosed)
//   /  :            the date and the time separator
//   y yy / yyy+     year mod 100 in 2 digits / year in 4 digits
//   m mm mmm mmmm+  month, 1 or 2 digits, abbreviation, name; read as minutes
//                   (m, mm+) right after a step that began with h
//   d dd ddd dddd   day, 1 or 2 digits, weekday abbreviation, weekday name
//   ddddd dddddd+   short date picture, long date picture
//   h hh+  n nn+  s ss+  z zz zzz+   hour, minute, second, millisecond
//   t tt+  c        short time, long time picture; the default text
//   g e             era name and year within the era (from the era formatter)
//   am/pm a/p ampm aaaa aaa   markers and weekday names (any case)
// Letters are tokens in either case; a run is the same letter in the same
// case. Pictures named by c, ddddd+ and t render in place one level deep.
#include "geo/date_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>

#include "geo/date_time.h"
#include "platform/time_zone.h"

namespace pathmend {

// What a step does. Numbers are written with at least `digits` digits. The
// steps of the fields (all but text, marker and skip) then write the text
// that follows the field in the picture, if any (`first`, `size`).
enum class CompiledPicture::StepKind : std::uint8_t {
  kText,            // texts_ from `first`, `size` bytes
  kYear2,           // the year modulo 100
  kYear,            // the year
  kMonth,           // the month's number
  kMonthAbbrev,     // the month's abbreviation
  kMonthName,       // the month's name
  kDay,             // the day's number
  kDayAbbrev,       // the weekday's abbreviation
  kDayName,         // the weekday's name
  kEra,             // the era name (flag) or the year within the era; run in `second`
  kHour,            // the hour, on the 12-hour clock with the flag
  kMinute,          // the minute
  kSecond,          // the second
  kMillisecond,     // the millisecond
  kMarker,          // before noon the am text, else the pm text
  kSkipAtMidnight,  // skips the next `size` steps when hour, minute and second are 0
};

namespace {

constexpr std::size_t kMaxOutput = 256;

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (AsciiUpper(text[pos + i]) != word[i]) return false;
  }
  return true;
}

// The output of one RenderDateTime call, in room for 256 bytes; bytes past
// the 256th are dropped.
struct Output {
  char* bytes;
  std::size_t size = 0;

  void Put(char c) {
    if (size < kMaxOutput) bytes[size++] = c;
  }
  void Put(std::string_view text) {
    const std::size_t room = kMaxOutput - size;
    const std::size_t taken = text.size() < room ? text.size() : room;
    if (taken == 1) {
      bytes[size++] = text[0];  // the separators: no call for one byte
      return;
    }
    std::memcpy(bytes + size, text.data(), taken);
    size += taken;
  }
  // Decimal, left-filled with zeros to at least `digits` digits.
  void Number(unsigned value, std::size_t digits) {
    if (value < 100 && digits <= 2 && size + 2 <= kMaxOutput) {
      // The common case (every field but years and milliseconds), in place.
      if (value >= 10 || digits == 2) bytes[size++] = static_cast<char>('0' + value / 10);
      bytes[size++] = static_cast<char>('0' + value % 10);
      return;
    }
    char text[10];
    std::size_t n = 0;
    do {
      text[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n < digits) text[n++] = '0';
    while (n > 0) Put(text[--n]);
  }
};

// The era name (g) or the year within the era (e) of a run of `run` letters.
void PutEra(Output& out, const LocaleFormats& formats, const DateTimeFields& time, bool name,
            std::size_t run) {
  if (formats.eraFormatter == nullptr) return;
  std::string text;
  const char* eraPicture = name ? "gg" : (run <= 2 ? "yy" : "yyyy");
  if (!formats.eraFormatter(eraPicture, time.year, time.month, time.day, text)) return;
  std::string_view shown = text;
  if (name && run == 1) {
    if (formats.primaryLanguage == 4 && formats.subLanguage == 1 && shown.size() == 4) {
      shown = shown.substr(2, 2);
    } else if (formats.primaryLanguage == 17) {
      shown = shown.substr(0, 1);
    }
  } else if (!name && run == 1 && !shown.empty() && shown[0] == '0') {
    shown.remove_prefix(1);
  }
  out.Put(shown);
}

// A field of the value: a number (with at least `digits` digits; the hour on
// the 12-hour clock when `twelveHour`) or a name. For the field kinds only.
template <typename Out>
[[gnu::always_inline]] inline void PutField(Out& out, const LocaleFormats& formats,
                                            const DateTimeFields& time,
                                            CompiledPicture::StepKind kind, std::uint8_t digits,
                                            bool twelveHour) {
  using StepKind = CompiledPicture::StepKind;
  switch (kind) {
    case StepKind::kYear2: out.Number(time.year % 100u, 2); break;
    case StepKind::kYear: out.Number(time.year, 4); break;
    case StepKind::kMonth: out.Number(time.month, digits); break;
    case StepKind::kMonthAbbrev: out.Put(formats.monthAbbrevs[time.month - 1u]); break;
    case StepKind::kMonthName: out.Put(formats.monthNames[time.month - 1u]); break;
    case StepKind::kDay: out.Number(time.day, digits); break;
    case StepKind::kDayAbbrev: out.Put(formats.dayAbbrevs[time.weekday - 1u]); break;
    case StepKind::kDayName: out.Put(formats.dayNames[time.weekday - 1u]); break;
    case StepKind::kHour: {
      unsigned hour = time.hour;
      if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
      out.Number(hour, digits);
      break;
    }
    case StepKind::kMinute: out.Number(time.minute, digits); break;
    case StepKind::kSecond: out.Number(time.second, digits); break;
    case StepKind::kMillisecond: out.Number(time.millisecond, digits); break;
    default: break;  // not fields
  }
}

// The 12-hour look-ahead of an hour token: from `pos`, up to the first h or
// H, or the first a or A outside quotes, which sets the flag when a marker
// token begins there.
// The second byte of a two-byte character is passed over.
bool MarkerFollows(std::string_view picture, std::size_t pos, LeadByteTest isLeadByte) {
  bool quoted = false;
  for (std::size_t k = pos; k < picture.size(); ++k) {
    const char c = picture[k];
    if (isLeadByte != nullptr && isLeadByte(c)) {
      ++k;
      continue;
    }
    if (c == 'h' || c == 'H') return false;
    if ((c == 'a' || c == 'A') && !quoted) {
      return StartsWithNoCase(picture, k, "AM/PM") || StartsWithNoCase(picture, k, "A/P") ||
             StartsWithNoCase(picture, k, "AMPM");
    }
    if (c == '"' || c == '\'') quoted = !quoted;
  }
  return false;
}

// Reads a picture left to right and hands each piece to `sink`, in order:
//   sink.Text(text)                      bytes that stand as they are
//   sink.Field(kind, digits, twelveHour) a field of the value (PutField)
//   sink.Marker(am, pm)                  the am text before noon, else pm
//   sink.Era(name, run)                  the era name or the year in the era
//   sink.Default(depth)                  the default text (c), one level down
// Pictures named by ddddd+ and t are read here one level deep; at that
// depth c, ddddd+ and t give nothing. The renderer writes the pieces at
// once, the compiled picture keeps them as steps: both read a picture the
// same way because this is the one reading of it.
template <typename Sink>
void ReadPicture(Sink& sink, const LocaleFormats& formats, std::string_view picture, int depth) {
  using StepKind = CompiledPicture::StepKind;
  bool twelveHour = false;
  char lastLetter = 0;  // upper case; 0 before the first letter
  std::size_t i = 0;
  const std::size_t n = picture.size();
  while (i < n) {
    const char c = picture[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = picture.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? n : close;
      sink.Text(picture.substr(i + 1, end - i - 1));
      i = end == n ? n : end + 1;
      continue;
    }
    if (c == '/' || c == ':') {
      const char sep = c == '/' ? formats.dateSep : formats.timeSep;
      if (sep != '\0') sink.Text(std::string_view(&sep, 1));
      ++i;
      continue;
    }
    if (formats.isLeadByte != nullptr && formats.isLeadByte(c) && i + 1 < n) {
      // A two-byte character (code page 932 and the like) is written whole;
      // its second byte, which may look like a token letter, is not read on
      // its own. Like any character that is not a letter, it starts no token,
      // but it ends a step: the minute rule's letter memory is cleared.
      sink.Text(picture.substr(i, 2));
      i += 2;
      lastLetter = 0;
      continue;
    }
    if (!IsAsciiLetter(c)) {
      // Any other byte, those of UTF-8 sequences included, is copied.
      sink.Text(picture.substr(i, 1));
      ++i;
      continue;
    }
    char token = AsciiUpper(c);
    if (token == 'M' && lastLetter == 'H') token = 'N';
    lastLetter = token;

    if (token == 'A') {
      if (StartsWithNoCase(picture, i, "AM/PM")) {
        sink.Marker(picture.substr(i, 2), picture.substr(i + 3, 2));
        twelveHour = true;
        i += 5;
      } else if (StartsWithNoCase(picture, i, "A/P")) {
        sink.Marker(picture.substr(i, 1), picture.substr(i + 2, 1));
        twelveHour = true;
        i += 3;
      } else if (StartsWithNoCase(picture, i, "AMPM")) {
        sink.Marker(formats.amWord, formats.pmWord);
        twelveHour = true;
        i += 4;
      } else if (StartsWithNoCase(picture, i, "AAAA")) {
        sink.Field(StepKind::kDayName, 0, false);
        i += 4;
      } else if (StartsWithNoCase(picture, i, "AAA")) {
        sink.Field(StepKind::kDayAbbrev, 0, false);
        i += 3;
      } else {
        sink.Text(picture.substr(i, 1));
        ++i;
      }
      continue;
    }

    switch (token) {
      case 'Y':
      case 'M':
      case 'N':
      case 'D':
      case 'H':
      case 'S':
      case 'Z':
      case 'T':
      case 'C':
      case 'G':
      case 'E': break;
      default:
        sink.Text(picture.substr(i, 1));
        ++i;
        continue;
    }
    std::size_t run = 1;
    while (i + run < n && picture[i + run] == c) ++run;
    i += run;

    const auto oneOrTwo = static_cast<std::uint8_t>(run == 1 ? 1 : 2);
    switch (token) {
      case 'Y':
        if (run <= 2) {
          sink.Field(StepKind::kYear2, 2, false);
        } else {
          sink.Field(StepKind::kYear, 4, false);
        }
        break;
      case 'M':
        if (run <= 2) {
          sink.Field(StepKind::kMonth, static_cast<std::uint8_t>(run), false);
        } else if (run == 3) {
          sink.Field(StepKind::kMonthAbbrev, 0, false);
        } else {
          sink.Field(StepKind::kMonthName, 0, false);
        }
        break;
      case 'D':
        if (run <= 2) {
          sink.Field(StepKind::kDay, static_cast<std::uint8_t>(run), false);
        } else if (run == 3) {
          sink.Field(StepKind::kDayAbbrev, 0, false);
        } else if (run == 4) {
          sink.Field(StepKind::kDayName, 0, false);
        } else if (depth == 0) {
          ReadPicture(sink, formats, run == 5 ? formats.shortDatePicture : formats.longDatePicture,
                      depth + 1);
        }
        break;
      case 'H':
        if (MarkerFollows(picture, i, formats.isLeadByte)) twelveHour = true;
        sink.Field(StepKind::kHour, oneOrTwo, twelveHour);
        break;
      case 'N': sink.Field(StepKind::kMinute, oneOrTwo, false); break;
      case 'S': sink.Field(StepKind::kSecond, oneOrTwo, false); break;
      case 'Z':
        sink.Field(StepKind::kMillisecond, static_cast<std::uint8_t>(run < 3 ? run : 3), false);
        break;
      case 'T':
        if (depth == 0) {
          ReadPicture(sink, formats, run == 1 ? formats.shortTimePicture : formats.longTimePicture,
                      depth + 1);
        }
        break;
      case 'C':
        if (depth == 0) sink.Default(depth + 1);
        break;
      case 'G': sink.Era(true, run); break;
      case 'E': sink.Era(false, run); break;
      default: break;
    }
  }
}

// The pieces written at once, for one value.
struct Renderer {
  const LocaleFormats& formats;
  const DateTimeFields& time;
  Output& out;

  void Text(std::string_view text) { out.Put(text); }
  void Field(CompiledPicture::StepKind kind, std::uint8_t digits, bool twelveHour) {
    PutField(out, formats, time, kind, digits, twelveHour);
  }
  void Marker(std::string_view am, std::string_view pm) { out.Put(time.hour < 12 ? am : pm); }
  void Era(bool name, std::size_t run) { PutEra(out, formats, time, name, run); }
  // The short date, then the time part unless the time of day is 0:00:00.
  void Default(int depth) {
    ReadPicture(*this, formats, formats.shortDatePicture, depth);
    if (time.hour != 0 || time.minute != 0 || time.second != 0) {
      out.Put(' ');
      ReadPicture(*this, formats, formats.longTimePicture, depth);
    }
  }
  void Picture(std::string_view picture) { ReadPicture(*this, formats, picture, 0); }
};

}  // namespace

std::string RenderDateTime(std::string_view picture, DateTimeValue value,
                           const LocaleFormats& formats) {
  const DateTimeFields time = SplitDateTime(value);
  char bytes[kMaxOutput];
  Output out{bytes};
  Renderer renderer{formats, time, out};
  renderer.Picture(picture.empty() ? std::string_view("c") : picture);
  return std::string(out.bytes, out.size);
}

std::string RenderDateTime(std::string_view picture, DateTimeValue value) {
  return RenderDateTime(picture, value, RunLocaleFormats());
}

std::string DefaultDateTimeText(DateTimeValue value, const LocaleFormats& formats) {
  return RenderDateTime("c", value, formats);
}

std::string DefaultDateTimeText(DateTimeValue value) {
  return DefaultDateTimeText(value, RunLocaleFormats());
}

namespace {

// Whether the lead-byte test takes a byte of the point time's picture for
// the first byte of a two-byte character, which would change how the picture
// reads. No code page's test does (they all leave ASCII alone), but the
// answer is the test's to give. A test answers the same for a byte
// throughout a run (the code page is fixed), so the answer is kept for the
// last test asked.
bool GtmPictureHasLeadByte(LeadByteTest isLeadByte) {
  static LeadByteTest asked = nullptr;
  static bool answer = false;
  if (isLeadByte == nullptr) return false;
  if (isLeadByte != asked) {
    answer = false;
    for (const char c : kGtmTimePicture) answer = answer || isLeadByte(c);
    asked = isLeadByte;
  }
  return answer;
}

// Two decimal digits of a value below 100.
char* TwoDigits(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

}  // namespace

void AppendGtmTimeText(std::string& text, DateTimeValue value, const LocaleFormats& formats) {
  AppendGtmTimeText(text, SplitDateTime(value), formats);
}

// What the picture renders to when no byte of it is a lead byte, written
// straight at `out` (at most 19 characters): the quoted slashes are literal,
// every field has two digits (the year modulo 100), the hour is on the
// 24-hour clock (no marker follows it), and each ":" is the locale's time
// separator, or nothing when that is NUL.
char* PlainGtmTimeTextAt(char* p, const DateTimeFields& time, const LocaleFormats& formats) {
  *p++ = ',';
  p = TwoDigits(p, time.month);
  *p++ = '/';
  p = TwoDigits(p, time.day);
  *p++ = '/';
  p = TwoDigits(p, time.year % 100u);
  *p++ = ',';
  p = TwoDigits(p, time.hour);
  if (formats.timeSep != '\0') *p++ = formats.timeSep;
  p = TwoDigits(p, time.minute);
  if (formats.timeSep != '\0') *p++ = formats.timeSep;
  p = TwoDigits(p, time.second);
  *p++ = ',';
  return p;
}

void AppendGtmTimeText(std::string& text, const DateTimeFields& time,
                       const LocaleFormats& formats) {
  if (GtmPictureHasLeadByte(formats.isLeadByte)) {
    char bytes[kMaxOutput];
    Output out{bytes};
    Renderer renderer{formats, time, out};
    renderer.Picture(kGtmTimePicture);
    text.append(out.bytes, out.size);
    return;
  }
  char bytes[kGtmTimeTextRoom];
  text.append(bytes, static_cast<std::size_t>(PlainGtmTimeTextAt(bytes, time, formats) - bytes));
}

std::string GtmTimeText(DateTimeValue value, const LocaleFormats& formats) {
  std::string text;
  AppendGtmTimeText(text, value, formats);
  return text;
}

std::string GtmTimeText(DateTimeValue value) { return GtmTimeText(value, RunLocaleFormats()); }

void CompiledPicture::AddText(std::string_view text) {
  if (text.empty()) return;
  const auto first = static_cast<std::uint32_t>(texts_.size());
  texts_.append(text);
  // Texts are stored one after another, so a text right after a text
  // lengthens it.
  if (mergeText_) {
    steps_.back().size += static_cast<std::uint32_t>(text.size());
    return;
  }
  // A text right after a field is written by the field's step: one step
  // fewer to run for "h:", "mm:" and the like.
  if (!steps_.empty() && !sealed_) {
    Step& last = steps_.back();
    if (last.kind != StepKind::kText && last.kind != StepKind::kMarker &&
        last.kind != StepKind::kSkipAtMidnight) {
      last.first = first;
      last.size = static_cast<std::uint32_t>(text.size());
      mergeText_ = true;
      return;
    }
  }
  Step step{StepKind::kText};
  step.first = first;
  step.size = static_cast<std::uint32_t>(text.size());
  steps_.push_back(step);
  mergeText_ = true;
}

void CompiledPicture::AddStep(StepKind kind, std::uint8_t digits, bool flag) {
  Step step{kind};
  step.digits = digits;
  step.flag = flag;
  steps_.push_back(step);
  mergeText_ = false;
  sealed_ = false;
}

void CompiledPicture::AddMarker(std::string_view am, std::string_view pm) {
  Step step{StepKind::kMarker};
  step.first = static_cast<std::uint32_t>(texts_.size());
  step.size = static_cast<std::uint32_t>(am.size());
  texts_.append(am);
  step.second = static_cast<std::uint32_t>(texts_.size());
  step.secondSize = static_cast<std::uint32_t>(pm.size());
  texts_.append(pm);
  steps_.push_back(step);
  mergeText_ = false;
  sealed_ = false;
}

void CompiledPicture::AddEra(bool name, std::size_t run) {
  Step step{StepKind::kEra};
  step.flag = name;
  step.second = static_cast<std::uint32_t>(run);
  steps_.push_back(step);
  mergeText_ = false;
  sealed_ = false;
}

// The pieces kept as steps: what the renderer decides from the picture alone
// (the 12-hour flag, the minute rule, which name, how many digits) is decided
// here once; what it decides from the value (the half of the day of a
// marker, whether the default text has a time part) is left to the steps.
struct CompiledPicture::Compiler {
  CompiledPicture& picture;

  void Text(std::string_view text) { picture.AddText(text); }
  void Field(StepKind kind, std::uint8_t digits, bool twelveHour) {
    picture.AddStep(kind, digits, twelveHour);
  }
  void Marker(std::string_view am, std::string_view pm) { picture.AddMarker(am, pm); }
  void Era(bool name, std::size_t run) { picture.AddEra(name, run); }
  // As the renderer's: the short date, then the time part unless the time of
  // day is 0:00:00. The skip step counts the time part's steps, which stand
  // apart: no text before or after joins them.
  void Default(int depth) {
    const LocaleFormats& formats = picture.formats_;
    std::vector<Step>& steps = picture.steps_;
    ReadPicture(*this, formats, formats.shortDatePicture, depth);
    picture.AddStep(StepKind::kSkipAtMidnight);
    const std::size_t skip = steps.size() - 1;
    picture.AddText(" ");
    ReadPicture(*this, formats, formats.longTimePicture, depth);
    steps[skip].size = static_cast<std::uint32_t>(steps.size() - skip - 1);
    picture.mergeText_ = false;
    picture.sealed_ = true;
  }
};

CompiledPicture::CompiledPicture(std::string_view picture, const LocaleFormats& formats)
    : formats_(formats) {
  Compiler compiler{*this};
  ReadPicture(compiler, formats_, picture.empty() ? std::string_view("c") : picture, 0);
  // The leading steps whose text depends on the date alone. An era step ends
  // them: its text is the era formatter's (the system's), asked for every
  // text as the renderer asks it.
  while (dateSteps_ < steps_.size()) {
    switch (steps_[dateSteps_].kind) {
      case StepKind::kText:
      case StepKind::kYear2:
      case StepKind::kYear:
      case StepKind::kMonth:
      case StepKind::kMonthAbbrev:
      case StepKind::kMonthName:
      case StepKind::kDay:
      case StepKind::kDayAbbrev:
      case StepKind::kDayName: ++dateSteps_; continue;
      default: break;
    }
    break;
  }
}

template <typename Output>
void CompiledPicture::Run(Output& out, const DateTimeFields& time, std::size_t from,
                          std::size_t to) const {
  const char* texts = texts_.data();
  for (std::size_t k = from; k < to; ++k) {
    const Step& step = steps_[k];
    switch (step.kind) {
      case StepKind::kText: out.Put(std::string_view(texts + step.first, step.size)); continue;
      case StepKind::kMarker:
        if (time.hour < 12) {
          out.Put(std::string_view(texts + step.first, step.size));
        } else {
          out.Put(std::string_view(texts + step.second, step.secondSize));
        }
        continue;
      case StepKind::kSkipAtMidnight:
        if (time.hour == 0 && time.minute == 0 && time.second == 0) k += step.size;
        continue;
      case StepKind::kEra: PutEra(out, formats_, time, step.flag, step.second); break;
      default: PutField(out, formats_, time, step.kind, step.digits, step.flag); break;
    }
    // A field's following text.
    if (step.size != 0) out.Put(std::string_view(texts + step.first, step.size));
  }
}

void CompiledPicture::Append(std::string& text, const DateTimeFields& time) {
  text.append(Text(time));
}

std::string_view CompiledPicture::Text(const DateTimeFields& time) {
  // The date steps' text is the start of the output, the same bytes for
  // every time of the day (the 256-byte limit included): it stays at the
  // start of bytes_ while the day is the same.
  static_assert(std::tuple_size_v<decltype(bytes_)> == kMaxOutput);
  Output out{bytes_.data()};
  if (keptYear_ != 0 && time.day == keptDay_ && time.month == keptMonth_ &&
      time.year == keptYear_) {
    out.size = keptSize_;
  } else {
    Run(out, time, 0, dateSteps_);
    keptSize_ = out.size;
    keptYear_ = time.year;
    keptMonth_ = time.month;
    keptDay_ = time.day;
  }
  Run(out, time, dateSteps_, steps_.size());
  return {out.bytes, out.size};
}

void AppendPointDateTimeText(std::string& text, std::uint64_t fileTime) {
  text.append(PointDateTimeText(fileTime));
}

std::string_view PointDateTimeText(std::uint64_t fileTime) {
  static PointTimeSplitter splitter;
  static std::uint32_t generation = 0;
  static std::optional<CompiledPicture> picture;
  const DateTimeFields time = splitter.Split(fileTime, platform::CurrentZoneBias());
  if (!picture || generation != RunLocaleFormatsGeneration()) {
    picture.emplace("c", RunLocaleFormats());
    generation = RunLocaleFormatsGeneration();
  }
  return picture->Text(time);
}

namespace {

PointTimeSplitter gtmSplitter;

}  // namespace

void AppendPointGtmTimeText(std::string& text, std::uint64_t fileTime) {
  AppendGtmTimeText(text, gtmSplitter.Split(fileTime, platform::CurrentZoneBias()),
                    RunLocaleFormats());
}

bool PointGtmTimeTextIsPlain() { return !GtmPictureHasLeadByte(RunLocaleFormats().isLeadByte); }

char* PointGtmTimeTextAt(char* out, std::uint64_t fileTime) {
  return PlainGtmTimeTextAt(out, gtmSplitter.Split(fileTime, platform::CurrentZoneBias()),
                            RunLocaleFormats());
}

}  // namespace pathmend
