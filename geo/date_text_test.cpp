#include "geo/date_text.h"

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "geo/date_time.h"
#include "geo/locale_formats.h"
#include "platform/time_zone.h"
#include "runtime/failure.h"
#include "tests/support/zone_guard.h"

namespace pathmend {
namespace {

DateTimeValue Moment(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                     std::uint16_t hour = 0, std::uint16_t minute = 0, std::uint16_t second = 0,
                     std::uint16_t ms = 0) {
  return SystemTimeToValue(SystemTime{year, month, 0, day, hour, minute, second, ms});
}

// A moment of years 1 to 9999 (days 1 to 28 of the month), to the
// millisecond.
DateTimeValue RandomMoment(std::mt19937& random) {
  const auto year = static_cast<std::uint16_t>(1 + random() % 9999);
  const auto month = static_cast<std::uint16_t>(1 + random() % 12);
  const auto day = static_cast<std::uint16_t>(1 + random() % 28);
  const auto hour = static_cast<std::uint16_t>(random() % 24);
  const auto minute = static_cast<std::uint16_t>(random() % 60);
  const auto second = static_cast<std::uint16_t>(random() % 60);
  return Moment(year, month, day, hour, minute, second,
                static_cast<std::uint16_t>(random() % 1000));
}

// Locale A: "yyyy.MM.dd.", "." and ":", 24-hour clock without hour zero.
LocaleFormats LocaleA() {
  LocaleFormats f;
  f.shortDatePicture = "yyyy.MM.dd.";
  f.dateSep = '.';
  f.timeSep = ':';
  f.shortTimePicture = BuildTimePicture(0, 1, 0, false);
  f.longTimePicture = BuildTimePicture(0, 1, 0, true);
  return f;
}

// Locale B: "M/d/yyyy", "/" and ":", 12-hour clock with the marker after the
// time, AM and PM.
LocaleFormats LocaleB() {
  LocaleFormats f;
  f.shortDatePicture = "M/d/yyyy";
  f.shortTimePicture = BuildTimePicture(0, 0, 0, false);
  f.longTimePicture = BuildTimePicture(0, 0, 0, true);
  f.amWord = "AM";
  f.pmWord = "PM";
  return f;
}

TEST(DefaultDateTimeText, WorkedExamples) {
  struct Row {
    DateTimeValue value;
    const char* a;
    const char* b;
    const char* defaults;
  };
  const Row rows[] = {
      {Moment(2006, 1, 15, 13, 45, 30, 250), "2006.01.15. 13:45:30", "1/15/2006 1:45:30 PM",
       "1/15/06 1:45:30 pm"},
      {Moment(2006, 1, 15, 9, 5, 7), "2006.01.15. 9:05:07", "1/15/2006 9:05:07 AM",
       "1/15/06 9:05:07 am"},
      {Moment(2006, 1, 15, 0, 0, 0, 999), "2006.01.15.", "1/15/2006", "1/15/06"},
      {Moment(2006, 1, 15, 0, 30), "2006.01.15. 0:30:00", "1/15/2006 12:30:00 AM",
       "1/15/06 12:30:00 am"},
      {Moment(2006, 1, 15, 12), "2006.01.15. 12:00:00", "1/15/2006 12:00:00 PM",
       "1/15/06 12:00:00 pm"},
      {Moment(1601, 1, 1, 1), "1601.01.01. 1:00:00", "1/1/1601 1:00:00 AM", "1/1/01 1:00:00 am"},
      // Midnight plus half a second is the date alone; one second is not.
      {Moment(2006, 1, 15, 0, 0, 0, 500), "2006.01.15.", "1/15/2006", "1/15/06"},
      {Moment(2006, 1, 15, 0, 0, 1), "2006.01.15. 0:00:01", "1/15/2006 12:00:01 AM",
       "1/15/06 12:00:01 am"},
      // Seconds are never rounded up from milliseconds.
      {Moment(2006, 1, 15, 12, 34, 56, 999), "2006.01.15. 12:34:56", "1/15/2006 12:34:56 PM",
       "1/15/06 12:34:56 pm"},
      // Before 1899-12-30 the time of day is subtracted: -1.75 is 18:00.
      {-1.75, "1899.12.29. 18:00:00", "12/29/1899 6:00:00 PM", "12/29/99 6:00:00 pm"},
      {0.25, "1899.12.30. 6:00:00", "12/30/1899 6:00:00 AM", "12/30/99 6:00:00 am"},
      {-109205.0, "1601.01.01.", "1/1/1601", "1/1/01"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DefaultDateTimeText(row.value, LocaleA()), row.a) << row.value;
    EXPECT_EQ(DefaultDateTimeText(row.value, LocaleB()), row.b) << row.value;
    EXPECT_EQ(DefaultDateTimeText(row.value, LocaleFormats{}), row.defaults) << row.value;
  }
}

TEST(GtmTimeText, WorkedExamples) {
  struct Row {
    DateTimeValue value;
    const char* text;
  };
  const Row rows[] = {
      {Moment(2006, 1, 15, 13, 45, 30, 250), ",01/15/06,13:45:30,"},
      {Moment(2006, 1, 15, 9, 5, 7), ",01/15/06,09:05:07,"},
      {Moment(2006, 1, 15, 0, 0, 0, 999), ",01/15/06,00:00:00,"},
      {Moment(2006, 1, 15, 0, 30), ",01/15/06,00:30:00,"},
      {Moment(2006, 1, 15, 12), ",01/15/06,12:00:00,"},
      {Moment(1601, 1, 1, 1), ",01/01/01,01:00:00,"},
      {Moment(2006, 1, 15, 12, 34, 56, 999), ",01/15/06,12:34:56,"},
  };
  // The locale's date picture and date separator play no part.
  for (const LocaleFormats& formats : {LocaleFormats{}, LocaleA(), LocaleB()}) {
    for (const Row& row : rows) EXPECT_EQ(GtmTimeText(row.value, formats), row.text);
  }
}

TEST(GtmTimeText, TimeSeparatorFollowsTheLocale) {
  const DateTimeValue value = Moment(2006, 1, 15, 13, 45, 30, 250);
  struct Row {
    char dateSep;
    char timeSep;
    const char* text;
  };
  const Row rows[] = {
      {'/', '.', ",01/15/06,13.45.30,"},
      {'/', '\0', ",01/15/06,134530,"},
      {'-', ':', ",01/15/06,13:45:30,"},
      {'\0', ':', ",01/15/06,13:45:30,"},
  };
  for (const Row& row : rows) {
    LocaleFormats formats;
    formats.dateSep = row.dateSep;
    formats.timeSep = row.timeSep;
    EXPECT_EQ(GtmTimeText(value, formats), row.text);
  }
}

struct TokenRow {
  const char* picture;
  DateTimeValue value;
  const char* text;
};

// 2006-01-15 13:45:30.250 was a Sunday.
const DateTimeValue kAfternoon = Moment(2006, 1, 15, 13, 45, 30, 250);
const DateTimeValue kMorning = Moment(2009, 3, 7, 9, 5, 7, 5);  // a Saturday

TEST(RenderDateTime, Tokens) {
  const TokenRow rows[] = {
      // Years.
      {"y", kAfternoon, "06"},
      {"yy", kAfternoon, "06"},
      {"yyy", kAfternoon, "2006"},
      {"yyyy", kAfternoon, "2006"},
      {"yyyyy", kAfternoon, "2006"},
      {"Y", kMorning, "09"},
      {"yyyy", Moment(1, 1, 1), "0001"},
      {"yy", Moment(2000, 1, 1), "00"},
      // Months, at the start of a picture.
      {"m", kAfternoon, "1"},
      {"mm", kAfternoon, "01"},
      {"mmm", kAfternoon, "Jan"},
      {"mmmm", kAfternoon, "January"},
      {"mmmmmm", kAfternoon, "January"},
      {"M", Moment(2006, 11, 1), "11"},
      {"MMM", kMorning, "Mar"},
      // Days.
      {"d", kMorning, "7"},
      {"dd", kMorning, "07"},
      {"ddd", kMorning, "Sat"},
      {"dddd", kMorning, "Saturday"},
      {"dddd", kAfternoon, "Sunday"},
      {"ddddd", kAfternoon, "1/15/06"},
      {"dddddd", kAfternoon, "January 15, 2006"},
      {"ddddddd", kAfternoon, "January 15, 2006"},
      // Hours (24-hour clock without a marker), minutes, seconds.
      {"h", kAfternoon, "13"},
      {"hh", kMorning, "09"},
      {"h", kMorning, "9"},
      {"HHH", kMorning, "09"},
      {"n", kMorning, "5"},
      {"nn", kMorning, "05"},
      {"nnn", kAfternoon, "45"},
      {"s", kMorning, "7"},
      {"ss", kMorning, "07"},
      {"S", kAfternoon, "30"},
      // Milliseconds.
      {"z", kMorning, "5"},
      {"zz", kMorning, "05"},
      {"zzz", kMorning, "005"},
      {"zzzz", kMorning, "005"},
      {"z", kAfternoon, "250"},
      // Time pictures and the default text.
      {"t", kAfternoon, "1:45 pm"},
      {"tt", kAfternoon, "1:45:30 pm"},
      {"T", kMorning, "9:05 am"},
      {"c", kAfternoon, "1/15/06 1:45:30 pm"},
      {"ccc", kAfternoon, "1/15/06 1:45:30 pm"},
      {"C", Moment(2006, 1, 15), "1/15/06"},
      {"", kAfternoon, "1/15/06 1:45:30 pm"},
      {"", Moment(2006, 1, 15, 0, 0, 0, 500), "1/15/06"},
      // Era tokens write nothing without an era formatter.
      {"g", kAfternoon, ""},
      {"ggee", kAfternoon, ""},
      {"<e>", kAfternoon, "<>"},
      // Separators and other characters.
      {"/", kAfternoon, "/"},
      {":", kAfternoon, ":"},
      {"x-b Q,!", kAfternoon, "x-b Q,!"},
      {"\xE5\xB9\xB4", kAfternoon, "\xE5\xB9\xB4"},
      // Quotes.
      {"'yy'", kAfternoon, "yy"},
      {"\"d/m\"", kAfternoon, "d/m"},
      {"'it''s'", kAfternoon, "its"},
      {"\"a'b\"", kAfternoon, "a'b"},
      {"yy 'unclosed", kAfternoon, "06 unclosed"},
      {"'", kAfternoon, ""},
  };
  for (const TokenRow& row : rows) {
    EXPECT_EQ(RenderDateTime(row.picture, row.value, LocaleFormats{}), row.text)
        << "picture \"" << row.picture << "\"";
  }
}

TEST(RenderDateTime, MarkersAndWeekdayNames) {
  const DateTimeValue midnight5 = Moment(2006, 1, 15, 0, 5);
  const DateTimeValue noon5 = Moment(2006, 1, 15, 12, 5);
  const TokenRow rows[] = {
      {"am/pm", kMorning, "am"},
      {"am/pm", kAfternoon, "pm"},
      {"AM/PM", kAfternoon, "PM"},
      {"Am/pM", kMorning, "Am"},
      {"Am/pM", kAfternoon, "pM"},
      {"a/p", kMorning, "a"},
      {"A/P", kAfternoon, "P"},
      {"ampm", kMorning, "am"},
      {"AMPM", kAfternoon, "pm"},
      {"aaaa", kMorning, "Saturday"},
      {"AAAA", kAfternoon, "Sunday"},
      {"aaa", kMorning, "Sat"},
      {"AaA", kAfternoon, "Sun"},
      {"aaaaa", kAfternoon, "Sundaya"},
      {"a", kAfternoon, "a"},
      {"Ax", kAfternoon, "Ax"},
      {"am/p", kAfternoon, "a1/p"},  // no marker: a, then m as the month
      // The 12-hour rule.
      {"h:nn am/pm", midnight5, "12:05 am"},
      {"h:nn am/pm", noon5, "12:05 pm"},
      {"h:nn am/pm", kAfternoon, "1:45 pm"},
      {"h:nn a/p", kMorning, "9:05 a"},
      {"hh:nn AMPM", kMorning, "09:05 am"},
      {"hh", midnight5, "00"},
      {"hh", Moment(2006, 1, 15, 23), "23"},
      {"h:nn", midnight5, "0:05"},
      // A marker token before the hour sets the flag for the rest.
      {"ampm h", kAfternoon, "pm 1"},
      {"h ampm h", kAfternoon, "1 pm 1"},
      // The look-ahead stops at the next h, quoted or not ...
      {"h h am/pm", kAfternoon, "13 1 pm"},
      {"h\"h\"ampm", kAfternoon, "13hpm"},
      // ... and at the first a outside quotes, marker or not.
      {"h aaa am/pm", kAfternoon, "13 Sun pm"},
      {"h 'am/pm'", kAfternoon, "13 am/pm"},
      {"h \"x\" am/pm", kAfternoon, "1 x pm"},
      // Either quote character toggles the look-ahead's quoted state.
      {"h 'x\" am/pm", kAfternoon, "1 x\" am/pm"},
  };
  for (const TokenRow& row : rows) {
    EXPECT_EQ(RenderDateTime(row.picture, row.value, LocaleFormats{}), row.text)
        << "picture \"" << row.picture << "\"";
  }
  LocaleFormats words;
  words.amWord = "vorm.";
  words.pmWord = "";
  EXPECT_EQ(RenderDateTime("AMPM hh", kMorning, words), "vorm. 09");
  EXPECT_EQ(RenderDateTime("AMPM hh", kAfternoon, words), " 01");
}

TEST(RenderDateTime, MinuteRule) {
  const TokenRow rows[] = {
      {"h:mm", kAfternoon, "13:45"},
      {"h:m", kMorning, "9:5"},
      {"hh'h'mm", kAfternoon, "13h45"},
      {"hmm", kAfternoon, "1345"},
      {"h mm", kAfternoon, "13 45"},
      {"H:MM:ss", kAfternoon, "13:45:30"},
      {"h x m", kAfternoon, "13 x 1"},
      {"mm", kAfternoon, "01"},
      {"h:Mm", kAfternoon, "13:451"},  // M is minutes, then m follows N: the month
      {"h:mmm", kAfternoon, "13:45"},
      {"hh:mm:ss mmmm", kAfternoon, "13:45:30 January"},
      {"d/m h:m", kMorning, "7/3 9:5"},
      {"ham/pmm", kAfternoon, "1pm1"},  // the a-token is remembered, so m is the month
  };
  for (const TokenRow& row : rows) {
    EXPECT_EQ(RenderDateTime(row.picture, row.value, LocaleFormats{}), row.text)
        << "picture \"" << row.picture << "\"";
  }
}

TEST(RenderDateTime, SeparatorsComeFromTheLocale) {
  LocaleFormats formats;
  formats.dateSep = '-';
  formats.timeSep = '.';
  EXPECT_EQ(RenderDateTime("yyyy/mm/dd hh:nn:ss", kAfternoon, formats), "2006-01-15 13.45.30");
  EXPECT_EQ(RenderDateTime("c", kAfternoon, formats), "1-15-06 1.45.30 pm");
  formats.dateSep = '\0';
  formats.timeSep = '\0';
  EXPECT_EQ(RenderDateTime("yyyy/mm/dd hh:nn:ss", kAfternoon, formats), "20060115 134530");
}

TEST(RenderDateTime, NestsOneLevelDeep) {
  LocaleFormats formats;
  formats.shortDatePicture = "d|c|ddddd|dddddd|t|tt|";
  formats.longDatePicture = "dddd|c|t|";
  formats.shortTimePicture = "h:mm|c|";
  formats.longTimePicture = "ampm h";
  struct Row {
    const char* picture;
    const char* text;
  };
  const Row rows[] = {
      {"c", "15|||||| pm 1"},
      {"ddddd", "15||||||"},
      {"dddddd", "Sunday|||"},
      {"t", "13:45||"},
      {"tt", "pm 1"},
      // A nested picture has its own 12-hour flag and letter memory.
      {"ampm t", "pm 13:45||"},
      {"h t", "13 13:45||"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RenderDateTime(row.picture, kAfternoon, formats), row.text)
        << "picture \"" << row.picture << "\"";
  }
  formats.shortTimePicture = "mm";
  EXPECT_EQ(RenderDateTime("h t", kAfternoon, formats), "13 01");
}

TEST(RenderDateTime, CutsTheOutputAt256Bytes) {
  EXPECT_EQ(RenderDateTime(std::string(300, 'x'), kAfternoon, LocaleFormats{}),
            std::string(256, 'x'));
  EXPECT_EQ(RenderDateTime(std::string(256, 'x'), kAfternoon, LocaleFormats{}),
            std::string(256, 'x'));
  // Nested text counts towards the same limit.
  LocaleFormats formats;
  formats.shortDatePicture = std::string(250, '.') + "yyyy";
  EXPECT_EQ(RenderDateTime("c", kAfternoon, formats), std::string(250, '.') + "2006 1");
  std::string picture;
  for (int i = 0; i < 40; ++i) picture += "dddd|";  // 40 x "Sunday|" = 280 bytes
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += "Sunday|";
  EXPECT_EQ(RenderDateTime(picture, kAfternoon, formats), expected.substr(0, 256));
}

TEST(RenderDateTime, UsesTheLocaleNames) {
  LocaleFormats formats;
  formats.monthAbbrevs[0] = "jan.";
  formats.monthNames[0] = "janvier";
  formats.dayAbbrevs[0] = "dim.";
  formats.dayNames[0] = "dimanche";
  formats.longDatePicture = "dddd d mmmm yyyy";
  EXPECT_EQ(RenderDateTime("ddd d mmm|dddddd|aaa aaaa", kAfternoon, formats),
            "dim. 15 jan.|dimanche 15 janvier 2006|dim. dimanche");
}

// An era calendar: era "ABCD", year within the era "05" or "0005".
bool FakeEra(const std::string& picture, std::uint16_t, std::uint16_t, std::uint16_t,
             std::string& text) {
  if (picture == "gg") {
    text = "ABCD";
  } else if (picture == "yy") {
    text = "05";
  } else if (picture == "yyyy") {
    text = "0005";
  } else {
    return false;
  }
  return true;
}

bool FailingEra(const std::string&, std::uint16_t, std::uint16_t, std::uint16_t, std::string&) {
  return false;
}

TEST(RenderDateTime, EraTokens) {
  struct Row {
    std::uint32_t primary;
    std::uint32_t sub;
    const char* picture;
    const char* text;
  };
  const Row rows[] = {
      {9, 1, "g", "ABCD"},     {9, 1, "gg", "ABCD"}, {9, 1, "GGG", "ABCD"}, {4, 1, "g", "CD"},
      {4, 1, "gg", "ABCD"},    {4, 2, "g", "ABCD"},  {17, 1, "g", "A"},     {17, 1, "gg", "ABCD"},
      {9, 1, "e", "5"},        {9, 1, "ee", "05"},   {9, 1, "eee", "0005"}, {9, 1, "eeee", "0005"},
      {17, 1, "gge", "ABCD5"}, {9, 1, "E/e", "5/5"},
  };
  for (const Row& row : rows) {
    LocaleFormats formats;
    formats.eraFormatter = &FakeEra;
    formats.primaryLanguage = row.primary;
    formats.subLanguage = row.sub;
    EXPECT_EQ(RenderDateTime(row.picture, kAfternoon, formats), row.text)
        << row.primary << "/" << row.sub << " \"" << row.picture << "\"";
  }
  LocaleFormats failing;
  failing.eraFormatter = &FailingEra;
  EXPECT_EQ(RenderDateTime("[g e ee]", kAfternoon, failing), "[  ]");
}

// Lead bytes of code page 932 (Japanese): 0x81 to 0x9F and 0xE0 to 0xFC.
bool Cp932Lead(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The text export writes the point time straight, not through the picture
// renderer; both must give the same bytes for every value and every locale,
// also when a lead-byte test claims bytes of the picture (the renderer then
// writes it).
bool ClaimsPictureBytes(char byte) { return byte == 'm' || byte == ':'; }

TEST(AppendGtmTimeText, AppendsWhatThePictureRenders) {
  std::vector<LocaleFormats> locales = {LocaleFormats{}, LocaleA(), LocaleB()};
  for (const char timeSep : {'.', '\0', 'h'}) {
    LocaleFormats formats;
    formats.timeSep = timeSep;
    locales.push_back(formats);
  }
  LocaleFormats japanese;
  japanese.isLeadByte = &Cp932Lead;
  locales.push_back(japanese);
  LocaleFormats claiming;
  claiming.isLeadByte = &ClaimsPictureBytes;
  locales.push_back(claiming);

  std::mt19937 random(1966u);
  for (int i = 0; i < 3000; ++i) {
    const DateTimeValue value = RandomMoment(random);
    for (const LocaleFormats& formats : locales) {
      std::string text = "t,d,";
      AppendGtmTimeText(text, value, formats);
      ASSERT_EQ(text, "t,d," + RenderDateTime(kGtmTimePicture, value, formats)) << value;
    }
  }
  // A value the calendar cannot split fails before anything is appended.
  std::string text = "t,d,";
  EXPECT_THROW(AppendGtmTimeText(text, 2958466.0, LocaleFormats{}), Failure);
  EXPECT_EQ(text, "t,d,");
}

// The compiled picture against the renderer: for a picture, formats and a
// run of values, Append must write what RenderDateTime writes, value after
// value, so that the kept date text is used and renewed along the way.
// Returns the first difference, empty when there is none.
std::string CompiledDifference(std::string_view picture, const LocaleFormats& formats,
                               const std::vector<DateTimeValue>& values) {
  CompiledPicture compiled(picture, formats);
  for (const DateTimeValue value : values) {
    std::string text = "<";
    compiled.Append(text, SplitDateTime(value));
    const std::string expected = "<" + RenderDateTime(picture, value, formats);
    if (text != expected) {
      return "picture \"" + std::string(picture) + "\" value " + std::to_string(value) + ": \"" +
             text + "\" instead of \"" + expected + "\"";
    }
  }
  return {};
}

// Values for the comparisons: runs of seconds within a day, across midnight
// and noon, the ends of the range, midnight exactly (the default text
// without its time), and random moments of any year.
std::vector<DateTimeValue> ComparisonValues(std::mt19937& random, int randomCount) {
  std::vector<DateTimeValue> values;
  for (int s = -3; s < 4; ++s) values.push_back(Moment(2006, 1, 15, 11, 59, 57) + s / 86400.0);
  for (int s = 0; s < 4; ++s) values.push_back(Moment(2006, 1, 15, 23, 59, 58, 500) + s / 86400.0);
  values.push_back(Moment(2006, 1, 16));
  values.push_back(Moment(2006, 1, 16, 0, 0, 0, 999));
  values.push_back(Moment(2006, 1, 16, 0, 0, 1));
  values.push_back(Moment(1, 1, 1));
  values.push_back(Moment(9999, 12, 31, 23, 59, 59, 999));
  values.push_back(-1.75);
  values.push_back(-0.5);
  for (int i = 0; i < randomCount; ++i) {
    const DateTimeValue value = RandomMoment(random);
    values.push_back(value);
    // The same day again, a few seconds on.
    values.push_back(value + static_cast<int>(random() % 10) / 86400.0);
  }
  return values;
}

// An era calendar whose text changes with the date, as a real one does.
bool DatedEra(const std::string& picture, std::uint16_t year, std::uint16_t month,
              std::uint16_t day, std::string& text) {
  if (picture == "gg") {
    text = year < 2000 ? "Old" : "New";
  } else {
    text = std::to_string(year % 100 + month + day);
    if (picture == "yyyy") text.insert(0, "00");
  }
  return true;
}

// The formats the comparisons run under: the defaults, locales A and B,
// other separators and words, nested and long locale pictures, local names,
// an era calendar, code page 932 lead bytes.
std::vector<LocaleFormats> ComparisonLocales() {
  std::vector<LocaleFormats> locales = {LocaleFormats{}, LocaleA(), LocaleB()};
  LocaleFormats separators;
  separators.dateSep = '-';
  separators.timeSep = '\0';
  separators.amWord = "vorm.";
  separators.pmWord = "";
  locales.push_back(separators);
  LocaleFormats nested;
  nested.shortDatePicture = "d|c|ddddd|dddddd|t|tt|";
  nested.longDatePicture = "dddd|c|t|";
  nested.shortTimePicture = "h:mm|c|";
  nested.longTimePicture = "ampm h";
  locales.push_back(nested);
  LocaleFormats timeInDate;  // a date picture that shows the time: nothing to keep
  timeInDate.shortDatePicture = "yyyy-mm-dd hh:nn:ss.zzz am/pm";
  timeInDate.longTimePicture = "hh'h'mm";
  locales.push_back(timeInDate);
  LocaleFormats longDate;  // the date alone reaches the 256-byte limit
  longDate.shortDatePicture = std::string(250, '.') + "yyyy mmmm";
  locales.push_back(longDate);
  LocaleFormats names;
  names.monthAbbrevs[0] = "jan.";
  names.monthNames[0] = "janvier";
  names.dayAbbrevs[0] = "dim.";
  names.dayNames[0] = "dimanche";
  names.shortDatePicture = "ddd d mmm yyyy";
  names.longTimePicture = "HH.MM.SS 'Uhr'";  // the time part ends in text
  locales.push_back(names);
  LocaleFormats era;
  era.eraFormatter = &DatedEra;
  era.primaryLanguage = 17;
  era.shortDatePicture = "gg e/mm/dd";
  era.longDatePicture = "gggg eeee";
  locales.push_back(era);
  LocaleFormats japanese;
  japanese.isLeadByte = &Cp932Lead;
  japanese.shortDatePicture = "yyyy\x94N M\x8C\x8E d\x93\xFA";
  japanese.longTimePicture = "h\x82\x61m/pm:ss";
  locales.push_back(japanese);
  return locales;
}

TEST(CompiledPicture, WritesWhatTheRendererWrites) {
  const char* const pictures[] = {
      "c", "", "c 'x'", "ddddd", "dddddd", "t", "tt", "C", "ccc", "ampm t", "h t", "ddddd tt",
      "yyyy/mm/dd hh:nn:ss.zzz", "y yy yyy yyyy yyyyy", "m mm mmm mmmm mmmmmm", "d dd ddd dddd",
      "h hh HHH n nn nnn s ss S z zz zzz zzzz", "am/pm a/p ampm AMPM Am/pM aaaa aaa AaA aaaaa a Ax",
      "am/p", "h:nn am/pm", "hh:nn AMPM", "ampm h", "h ampm h", "h h am/pm", "h\"h\"ampm",
      "h aaa am/pm", "h 'am/pm'", "h \"x\" am/pm", "h 'x\" am/pm", "h:mm", "h:m", "hh'h'mm", "hmm",
      "h x m", "h:Mm", "h:mmm", "hh:mm:ss mmmm", "d/m h:m", "ham/pmm", "g gg GGG e ee eee E/e",
      "[g e ee]", "'yy' \"d/m\" 'it''s' \"a'b\"", "yy 'unclosed", "'", "x-b Q,!", "\xE5\xB9\xB4",
      "yyyy\x94N M\x8C\x8E d\x93\xFA", "h\x94Nm", "h\x82\x61m/pm", "d\x94", "yyyy'\x94N'",
      // The two pictures of the program's texts.
      ",mm\"/\"dd\"/\"yy,hh:nn:ss,"};
  std::mt19937 random(2006u);
  const std::vector<DateTimeValue> values = ComparisonValues(random, 30);
  for (const LocaleFormats& formats : ComparisonLocales()) {
    for (const char* picture : pictures) {
      const std::string difference = CompiledDifference(picture, formats, values);
      ASSERT_TRUE(difference.empty()) << difference;
    }
  }
  // Pictures of 256 bytes and more.
  std::string dayNames;
  for (int i = 0; i < 40; ++i) dayNames += "dddd|";
  for (const std::string& picture : {std::string(300, 'x'), std::string(256, 'x'), dayNames,
                                     std::string(255, 'x') + "c", std::string(254, 'x') + "hh"}) {
    const std::string difference = CompiledDifference(picture, LocaleFormats{}, values);
    ASSERT_TRUE(difference.empty()) << difference;
  }
}

// Pictures made of random pieces of the picture language, in every locale
// of the comparisons: the compiler must read any picture as the renderer
// does.
TEST(CompiledPicture, ReadsRandomPicturesAsTheRendererDoes) {
  const char* const pieces[] = {
      "y",    "Y",  "m",     "M",  "d",    "D",     "h",     "H",   "n",    "s",    "z",
      "t",    "c",  "g",     "e",  "a",    "A",     "p",     "/",   ":",    "\"",   "'",
      " ",    ".",  "x",     "q",  "0",    "am/pm", "AM/PM", "a/p", "ampm", "AMPM", "aaa",
      "aaaa", "mm", "ddddd", "tt", "\x94", "N",     "\x82",  "\xE5"};
  std::mt19937 random(1958u);
  const std::vector<DateTimeValue> values = ComparisonValues(random, 4);
  const std::vector<LocaleFormats> locales = ComparisonLocales();
  for (int i = 0; i < 5000; ++i) {
    std::string picture;
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) picture += pieces[random() % std::size(pieces)];
    const LocaleFormats& formats = locales[random() % locales.size()];
    const std::string difference = CompiledDifference(picture, formats, values);
    ASSERT_TRUE(difference.empty()) << difference;
  }
}

// Which leading steps are kept: those of the date, up to the first that
// reads the time or the era.
TEST(CompiledPicture, KeepsTheDateStepsOnly) {
  struct Row {
    const char* picture;
    std::size_t dateSteps;
  };
  const Row rows[] = {
      {"c", 3},                 // m "/", d "/", yy; then the time part
      {"yyyy-mm-dd hh:nn", 3},  // the date and the space after it
      {"hh:nn yyyy", 0},
      {"'at' d mmmm", 3},
      {"d g yyyy", 1},  // the era ends the kept steps
      {"d am/pm", 1},
      {"dddd", 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CompiledPicture(row.picture, LocaleFormats{}).DateSteps(), row.dateSteps)
        << row.picture;
  }
}

// The point texts of the run against the general path, for counts across
// the range and zones both sides of Greenwich; a count the calendar cannot
// take fails alike and leaves the text as it was.
#ifndef _WIN32
TEST(AppendPointDateTimeText, WritesTheGeneralPathsText) {
  const testing::ZoneGuard guard;
  std::mt19937_64 random(1970u);
  for (const char* zone : {"UTC0", "EST5", "<+0530>-5:30", "<-11>11", "<+14>-14"}) {
    ASSERT_EQ(setenv("TZ", zone, 1), 0);
    platform::ForgetZoneBias();
    std::uint64_t count = 127'818'099'302'500'000ULL;  // 2006-01-15 13:45:30.250 UTC
    for (int i = 0; i < 3'000; ++i) {
      const std::uint64_t pick = random() % 10;
      if (pick < 7) {
        count += random() % 30'000'000;
      } else if (pick < 9) {
        count = random() % 2'650'467'744'000'000'000ULL;
      } else {
        count = random();
      }
      std::string expected = "<";
      bool expectedFails = false;
      std::string expectedGtm = "<";
      try {
        const DateTimeValue value = PointTimeToLocal(count);
        expected += DefaultDateTimeText(value);
        AppendGtmTimeText(expectedGtm, value, RunLocaleFormats());
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.message, kDateEncodeMessage);
        expectedFails = true;
      }
      std::string text = "<";
      std::string gtm = "<";
      if (expectedFails) {
        EXPECT_THROW(AppendPointDateTimeText(text, count), Failure) << count;
        EXPECT_THROW(AppendPointGtmTimeText(gtm, count), Failure) << count;
        EXPECT_EQ(text, "<");
        EXPECT_EQ(gtm, "<");
      } else {
        AppendPointDateTimeText(text, count);
        AppendPointGtmTimeText(gtm, count);
        ASSERT_EQ(text, expected) << zone << " " << count;
        ASSERT_EQ(gtm, expectedGtm) << zone << " " << count;
      }
    }
  }
}
#endif  // _WIN32

// The second byte of a two-byte character can be an ASCII letter: the year
// sign is 0x94 0x4E ("N"), so read byte by byte it would write minutes.
TEST(RenderDateTime, TwoByteCharactersAreWrittenWhole) {
  LocaleFormats formats;
  formats.isLeadByte = &Cp932Lead;
  const DateTimeValue value = Moment(2006, 1, 15, 13, 45, 30);
  struct Row {
    const char* picture;
    const char* text;
  };
  const Row rows[] = {
      // year, month and day signs between the numbers
      {"yyyy\x94N M\x8C\x8E d\x93\xFA", "2006\x94N 1\x8C\x8E 15\x93\xFA"},
      // a two-byte character ends the step: the m after it is the month
      {"h\x94Nm", "13\x94N1"},
      // the trail byte "a" does not start "am/pm" for the hour's look-ahead
      {"h\x82\x61m/pm",
       "13\x82\x61"
       "1/p1"},
      // a lead byte at the very end has no second byte and is written alone
      {"d\x94", "15\x94"},
      // quoted two-byte text is copied as it is
      {"yyyy'\x94N'", "2006\x94N"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RenderDateTime(row.picture, value, formats), row.text) << row.picture;
  }
  // Without the code page's lead bytes every byte stands for itself (Linux,
  // UTF-8): the "N" after 0x94 is then the minute.
  formats.isLeadByte = nullptr;
  EXPECT_EQ(RenderDateTime("yyyy\x94N", value, formats),
            "2006\x94"
            "45");
}

}  // namespace
}  // namespace pathmend
