// What the floors of the benchmarks share: writing given bytes the way the
// program's 128-byte text streams hand them to the system, and reading a
// track log the way the program does, one system call per record.
//
// A text stream on a disk file or a pipe writes a block as soon as its
// buffer is full and the tail when it is closed or flushed, so once the text
// has grown to N bytes exactly N / 128 blocks have been written. A floor that
// knows how far the text has grown at each point writes the same blocks at
// the same moments, with nothing else between the calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pathmend::floors {

inline constexpr std::size_t kBlockSize = 128;
inline constexpr std::size_t kHeaderSize = 96;
inline constexpr std::size_t kPointSize = 20;

// One system call that must write all of `size` bytes.
inline bool WriteWhole(platform::Handle handle, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  return platform::Write(handle, bytes, size, done) == 0 && done == size;
}

// One system call that must read all of `size` bytes.
inline bool ReadWhole(platform::Handle handle, char* bytes, std::size_t size) {
  std::size_t done = 0;
  return platform::Read(handle, bytes, size, done) == 0 && done == size;
}

// The bytes a stream wrote, and how many of them have been handed over.
struct BlockReplay {
  platform::Handle handle = platform::kInvalidHandle;
  platform::MappedFile text;
  std::size_t written = 0;
};

// The text has grown to `end` bytes: every block it filled is written.
inline bool ReachBytes(BlockReplay& replay, std::size_t end) {
  if (end > replay.text.size) end = replay.text.size;
  while (replay.written + kBlockSize <= end) {
    if (!WriteWhole(replay.handle, replay.text.bytes + replay.written, kBlockSize)) return false;
    replay.written += kBlockSize;
  }
  return true;
}

// The stream is closed or flushed: the blocks still due, then the tail.
inline bool FlushAll(BlockReplay& replay) {
  if (!ReachBytes(replay, replay.text.size)) return false;
  const std::size_t tail = replay.text.size - replay.written;
  if (tail == 0) return true;
  replay.written += tail;
  return WriteWhole(replay.handle, replay.text.bytes + replay.written - tail, tail);
}

// The offset just after the line end that follows `from`: the end of the
// line that starts there. The text's end when no line end follows.
std::size_t AfterLineEnd(const platform::MappedFile& text, std::size_t from);

// The offset after `lines` whole lines from `from`.
std::size_t AfterLines(const platform::MappedFile& text, std::size_t from, std::size_t lines);

// Maps a file the program wrote; false (with a message on standard error)
// when it cannot be read.
bool MapText(const std::string& name, platform::MappedFile& text);

// The pace of a replay: the offsets in the text that the program had
// reached at the moments it could hand blocks over, in order (for an export,
// the end of its prologue, then the end of each point's line). A floor's
// preparing run finds them in the text and writes them to a file; the timed
// run maps that file and takes each offset with one load, so that finding
// the pace costs it nothing measurable.
struct Pace {
  platform::MappedFile file;
  std::size_t next = 0;
};

// Writes the offsets as 64-bit numbers to a file; false on failure.
bool WritePace(const std::string& name, const std::vector<std::uint64_t>& offsets);
// Maps a file that WritePace wrote; false when it cannot be read.
bool MapPace(const std::string& name, Pace& pace);
// The next offset, or `end` when the pace has none left.
inline std::size_t NextOffset(Pace& pace, std::size_t end) {
  if ((pace.next + 1) * sizeof(std::uint64_t) > pace.file.size) return end;
  std::uint64_t offset = 0;
  std::memcpy(&offset, pace.file.bytes + pace.next * sizeof offset, sizeof offset);
  ++pace.next;
  return static_cast<std::size_t>(offset);
}

// A track log input read the program's way: the header with one call, then
// each point with one call, the size asked of the system only when the
// position reaches the size last seen.
struct InputReplay {
  platform::Handle handle = platform::kInvalidHandle;
  std::uint64_t position = 0;
  std::uint64_t knownSize = 0;
};

// Opens the input and reads its header; false on any failure.
bool OpenInput(const std::string& name, InputReplay& input, char* header);

// True while a point follows; asks the system for the size at the size last
// seen, as the program's end-of-file test does.
bool MorePoints(InputReplay& input);

// Reads the next point; false on any failure.
bool ReadPoint(InputReplay& input, char* point);

}  // namespace pathmend::floors
