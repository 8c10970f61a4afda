// The text of a latitude or longitude from its count of 1/1048576 degree, as
// the KML and GPS TrackMaker exports and the point trace print it.
#pragma once

#include <cstdint>
#include <string>

namespace pathmend {

// Appends FixedNotation(count / 2^20, decimals), byte for byte, for every
// 32-bit count. With 15 or 6 decimals (the ones the exports and the trace
// use) the text comes straight from the count in integer arithmetic; any
// other number of decimals goes through AppendFixedNotation.
void AppendCoordinateText(std::string& text, std::uint32_t count, int decimals);

// The room CoordinateTextAt needs after `out`: the text (at most 21
// characters) is written with whole-word stores that may reach beyond it.
inline constexpr int kCoordinateTextRoom = 24;

// The same text written at `out`, which has kCoordinateTextRoom bytes of
// room, for decimals 0 to 18; returns the end of the text.
char* CoordinateTextAt(char* out, std::uint32_t count, int decimals);

}  // namespace pathmend
