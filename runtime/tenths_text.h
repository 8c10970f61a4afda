// The text of a number of tenths with one decimal, as the KML and GPS
// TrackMaker exports and the point trace print altitudes and speeds.
#pragma once

#include <cstdint>
#include <string>

namespace pathmend {

// Appends FixedNotation(static_cast<Extended>(tenths) / 10, 1), byte for
// byte, for every value of the type: "-" for a negative value, then the
// magnitude's tenths / 10 without leading zeros, the point and tenths % 10
// (tenths_text.cpp says why the roundings of FixedNotation's steps never
// show). Two overloads, so that a wider integer is refused, not cut.
void AppendTenthsText(std::string& text, std::uint16_t tenths);
void AppendTenthsText(std::string& text, std::int16_t tenths);

// The room TenthsTextAt needs after `out`: the text (at most 7 characters)
// is written with whole-word stores that may reach beyond it.
inline constexpr int kTenthsTextRoom = 10;

// The same text written at `out`, which has kTenthsTextRoom bytes of room;
// returns the end of the text.
char* TenthsTextAt(char* out, std::uint16_t tenths);
char* TenthsTextAt(char* out, std::int16_t tenths);

}  // namespace pathmend
