// Buffered text output: the console and the KML or GPS TrackMaker text file.
//
// Each stream has one 128-byte buffer. Bytes pass through unchanged (no
// character set or line-end conversion); every line ends in CR LF. The one
// exception is the console on a terminal whose locale is UTF-8, which shows
// the recorder's 8-bit text in UTF-8 letters (a pipe or a file never does). Output is
// written in statements: one or more WriteText calls ended by EndLine or
// EndStatement, after which the caller calls CheckIo. A stream on a character
// device (a terminal) hands each statement to the system when it ends; a disk
// file or a pipe receives full 128-byte blocks, and the rest when the stream
// is flushed or closed. So the bytes are the same whatever the console is;
// only the moments they are handed over differ.
//
// Failures are left in PendingIoCode, never raised here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "runtime/failure.h"

namespace pathmend {

inline constexpr std::size_t kTextBufferSize = 128;
inline constexpr std::size_t kMaxFileNameBytes = 259;
// The most bytes an item built in place may have (see ItemRoom): the buffer
// holds that much beyond its 128 bytes.
inline constexpr std::size_t kItemRoom = 96;

struct TextStream {
  bool console = false;  // bound to standard output, opens itself at first write
  std::string name;
  platform::Handle handle = platform::kInvalidHandle;
  bool open = false;
  bool flushAtStatementEnd = false;
  // The block of text being filled (count bytes of kTextBufferSize), and
  // beyond it room for an item built in place that runs past the block.
  std::array<char, kTextBufferSize + kItemRoom> buffer{};
  std::size_t count = 0;
  bool writeFailed = false;  // a block was lost: what the buffer holds no longer follows the file
  // The console on a terminal whose locale is UTF-8: text is shown in UTF-8
  // letters instead of the recorder's bytes.
  bool showUtf8 = false;
};

// What the bytes of a piece of text are, for a stream that shows UTF-8: the
// recorder's text (UTF-8 kept, other bytes read as Windows-1250), or code page
// 852 text (the track type names). Every other stream writes the bytes as
// they are.
enum class TextBytes { Recorded, CodePage852 };

// The console stream of the run.
extern TextStream Console;

// Creates the file (or empties an existing one) and opens the stream for
// output. A name longer than 259 bytes creates nothing and fails with the
// code of a name that is too long.
void CreateTextFile(TextStream& stream, const std::string& name);
void WriteText(TextStream& stream, std::string_view bytes, TextBytes kind);
// The end of a statement on a stream that may write at it (see EndStatement).
void EndStatementFully(TextStream& stream);

// The recorder's text (TextBytes::Recorded). The common case is inlined: an
// open stream that writes bytes as they are, and text that fits in the
// buffer's free space; everything else (opening the console, converting, a
// full buffer, a failure) goes the whole way. Same bytes, same calls.
[[gnu::always_inline]] inline void WriteText(TextStream& stream, std::string_view bytes) {
  if (stream.open && !stream.showUtf8 && bytes.size() < kTextBufferSize - stream.count) {
    std::memcpy(stream.buffer.data() + stream.count, bytes.data(), bytes.size());
    stream.count += bytes.size();
    return;
  }
  WriteText(stream, bytes, TextBytes::Recorded);
}

// Building an item of text in place, straight into the stream's buffer: a
// line's text without a copy. ItemRoom gives where the item starts, with
// room for kItemRoom bytes, or null when the stream takes text only through
// WriteText (it is not open yet, or it shows UTF-8); ItemWritten then takes
// the bytes written there up to `end` exactly as WriteText takes them: the
// same blocks, handed over at the same moment, and after a failed write the
// rest of the item dropped. Nothing may be written to the stream between the
// two calls.
[[gnu::always_inline]] inline char* ItemRoom(TextStream& stream) {
  if (!stream.open || stream.showUtf8) return nullptr;
  return stream.buffer.data() + stream.count;
}
// The item that fills the block or runs past it.
void ItemFillsTheBlock(TextStream& stream, std::size_t size);
[[gnu::always_inline]] inline void ItemWritten(TextStream& stream, const char* end) {
  const auto size = static_cast<std::size_t>(end - (stream.buffer.data() + stream.count));
  if (size < kTextBufferSize - stream.count) {
    stream.count += size;
    return;
  }
  ItemFillsTheBlock(stream, size);
}

// Writes one item that `build` writes at a pointer, with room for `room`
// bytes (at most kItemRoom), and returns the end of: in place in the
// stream's buffer where it can, else in a buffer of its own through
// WriteText. The same bytes and blocks either way.
template <std::size_t room, typename Build>
[[gnu::always_inline]] inline void WriteItem(TextStream& stream, Build build) {
  static_assert(room <= kItemRoom);
  char local[room];
  char* const inPlace = ItemRoom(stream);
  if (inPlace != nullptr) {
    ItemWritten(stream, build(inPlace));
  } else {
    const char* const end = build(local);
    WriteText(stream, std::string_view(local, static_cast<std::size_t>(end - local)));
  }
}

// An open stream on a disk file or a pipe does nothing at a statement's end.
[[gnu::always_inline]] inline void EndStatement(TextStream& stream) {
  if (stream.open && !stream.flushAtStatementEnd) return;
  EndStatementFully(stream);
}

[[gnu::always_inline]] inline void EndLine(TextStream& stream) {
  WriteText(stream, "\r\n");
  EndStatement(stream);
}
// Hands what the buffer holds to the system now, whatever the handle is.
void FlushBuffer(TextStream& stream);
// Writes out the buffer and closes the file.
void CloseTextFile(TextStream& stream);

// Console statements with their check: the text, the line end, CheckIo.
// Inlined, so that a failure report points at the statement's own line.
[[gnu::always_inline]] inline void ConsoleLine(std::string_view text) {
  WriteText(Console, text);
  EndLine(Console);
  CheckIo();
}

}  // namespace pathmend
