/*
 * Implements the helpers the floors share for walking lines, mapping files, writing pace files and
 * reading inputs. InputReplay's position and known size are kept in step, so MorePoints asks the
 * system for a size only once the position catches up with the last size seen.
 */
#include "tools/block_replay.h"

#include <cstdio>
#include <cstring>

namespace pathmend::floors {

std::size_t AfterLineEnd(const platform::MappedFile& text, std::size_t from) {
  // A start at or past the end gives the end, so repeated calls stop there instead of reading past
  // the mapping.
  if (from >= text.size) return text.size;
  const void* end = std::memchr(text.bytes + from, '\n', text.size - from);
  // The offset just after the newline: for "ab\ncd" from 0, the newline at 2 gives 3.
  return end == nullptr ? text.size
                        : static_cast<std::size_t>(static_cast<const char*>(end) - text.bytes) + 1;
}

std::size_t AfterLines(const platform::MappedFile& text, std::size_t from, std::size_t lines) {
  for (std::size_t i = 0; i < lines; ++i) from = AfterLineEnd(text, from);
  return from;
}

bool MapText(const std::string& name, platform::MappedFile& text) {
  if (platform::MapFile(name, text) == 0) return true;
  std::fprintf(stderr, "cannot read %s\n", name.c_str());
  return false;
}

bool WritePace(const std::string& name, const std::vector<std::uint64_t>& offsets) {
  std::int32_t error = 0;
  const platform::Handle file = platform::CreateAlways(name, false, error);
  if (file == platform::kInvalidHandle) return false;
  const bool written = WriteWhole(file, reinterpret_cast<const char*>(offsets.data()),
                                  offsets.size() * sizeof(std::uint64_t));
  // The handle is closed even after a failed write; false if either step failed.
  return platform::Close(file) == 0 && written;
}

bool MapPace(const std::string& name, Pace& pace) {
  pace = Pace{};
  return MapText(name, pace.file);
}

bool OpenInput(const std::string& name, InputReplay& input, char* header) {
  std::int32_t error = 0;
  input = InputReplay{};
  input.handle = platform::OpenExisting(name, error);
  if (input.handle == platform::kInvalidHandle || !ReadWhole(input.handle, header, kHeaderSize)) {
    return false;
  }
  input.position = kHeaderSize;
  return true;
}

bool MorePoints(InputReplay& input) {
  if (input.position < input.knownSize) return true;
  // At the last size seen, one size query decides; a failed query ends the points.
  if (platform::FileSize(input.handle, input.knownSize) != 0) return false;
  return input.position < input.knownSize;
}

bool ReadPoint(InputReplay& input, char* point) {
  if (!ReadWhole(input.handle, point, kPointSize)) return false;
  input.position += kPointSize;
  return true;
}

}  // namespace pathmend::floors
