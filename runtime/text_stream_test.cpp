/*
 * Drives TextStream against real files in a temporary directory and against /dev/full, a character
 * device whose writes fail: when blocks reach the file, the codes closed streams leave in
 * PendingIoCode, failed creates and writes, and items built in place against the same bytes given
 * to WriteText. The fixture clears PendingIoCode after each test so that a code left by one does
 * not show in the next.
 */
#include "runtime/text_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/failure.h"
#include "tests/support/temp_dir.h"
#include "tests/support/track_log_builder.h"

namespace pathmend {
namespace {

class TextFiles : public ::testing::Test {
 protected:
  testing::TempDir dir;
  TextStream stream;
  void TearDown() override { PendingIoCode = 0; }
  std::uintmax_t SizeOnDisk() { return std::filesystem::file_size(dir.File("out.txt")); }
};

// A disk file does not flush at a statement's end: 300 bytes hand over two full blocks (256) and
// keep 44, the line end goes to the buffer only, and the close writes the last 46.
TEST_F(TextFiles, WritesOnlyFullBlocksUntilClosed) {
  CreateTextFile(stream, dir.File("out.txt"));
  ASSERT_EQ(PendingIoCode, 0);
  EXPECT_FALSE(stream.flushAtStatementEnd);
  const std::string text(300, 'a');
  WriteText(stream, text);
  EndStatement(stream);
  EXPECT_EQ(SizeOnDisk(), 256U);
  EXPECT_EQ(stream.count, 44U);
  EndLine(stream);
  EXPECT_EQ(SizeOnDisk(), 256U);
  CloseTextFile(stream);
  EXPECT_EQ(PendingIoCode, 0);
  EXPECT_EQ(testing::ReadFileText(dir.File("out.txt")), text + "\r\n");
}

// 100 + 28 fills the buffer exactly; AppendToBuffer writes whenever the bytes are not smaller than
// the free space, so the block goes out at once and count returns to 0.
TEST_F(TextFiles, ExactlyFullBufferIsWrittenAtOnce) {
  CreateTextFile(stream, dir.File("out.txt"));
  WriteText(stream, std::string(100, 'a'));
  WriteText(stream, std::string(28, 'b'));
  EXPECT_EQ(SizeOnDisk(), 128U);
  EXPECT_EQ(stream.count, 0U);
  CloseTextFile(stream);
  EXPECT_EQ(SizeOnDisk(), 128U);
}

TEST_F(TextFiles, BytesPassUnchanged) {
  CreateTextFile(stream, dir.File("out.txt"));
  const std::string bytes("\x00\x82\xFF\n\r", 5);
  WriteText(stream, bytes);
  CloseTextFile(stream);
  EXPECT_EQ(testing::ReadFileText(dir.File("out.txt")), bytes);
}

// A stream never created is neither open nor the console: EndStatement and CloseTextFile leave the
// not-open code, and WriteText, through ReadyForOutput, the not-open-for-output code.
TEST_F(TextFiles, OperationsOnAClosedStreamLeaveTheirCodes) {
  EndStatement(stream);
  EXPECT_EQ(PendingIoCode, 103);
  PendingIoCode = 0;
  CloseTextFile(stream);
  EXPECT_EQ(PendingIoCode, 103);
  PendingIoCode = 0;
  WriteText(stream, "x");
  EXPECT_EQ(PendingIoCode, 105);
}

TEST_F(TextFiles, CreateFailuresAreSystemCodes) {
  CreateTextFile(stream, dir.File("missing/out.txt"));
  EXPECT_EQ(PendingIoCode, 3);
  EXPECT_FALSE(stream.open);
  PendingIoCode = 0;
  CreateTextFile(stream, dir.path());
  EXPECT_EQ(PendingIoCode, 5);
}

// The assertion makes sure the joined name passes the 259-byte limit whatever the join adds; that
// check comes before any create, so the directory stays empty.
TEST_F(TextFiles, OverlongNameCreatesNothing) {
  const std::string name = dir.File(std::string(260 - dir.path().size(), 'n'));
  ASSERT_GT(name.size(), 259U);
  CreateTextFile(stream, name);
  EXPECT_NE(PendingIoCode, 0);
  EXPECT_FALSE(stream.open);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// /dev/full is a character device, so EndStatement writes the three bytes; the failed write still
// empties the buffer and marks the stream.
TEST_F(TextFiles, FailedWriteEmptiesTheBufferAndRecordsTheCode) {
  CreateTextFile(stream, "/dev/full");
  ASSERT_EQ(PendingIoCode, 0);
  EXPECT_TRUE(stream.flushAtStatementEnd);  // a character device
  WriteText(stream, "abc");
  EndStatement(stream);
  EXPECT_EQ(PendingIoCode, 112);
  EXPECT_EQ(stream.count, 0U);
  EXPECT_TRUE(stream.writeFailed);
}

TEST_F(TextFiles, TextAfterALostBlockIsMarkedAsNotFollowingTheFile) {
  // A block lost in the middle of a statement: the rest of that item is
  // dropped, but later items of the statement still reach the buffer. The
  // stream says so, and the run then leaves that text out of the file.
  CreateTextFile(stream, "/dev/full");
  // The first 128 of the 200 bytes fill the block, its write fails and the other 72 are dropped.
  WriteText(stream, std::string(200, 'a'));
  EXPECT_EQ(stream.count, 0U);
  WriteText(stream, ",tail");
  EXPECT_EQ(stream.count, 5U);
  EXPECT_TRUE(stream.writeFailed);
  EXPECT_EQ(PendingIoCode, 112);
}

TEST_F(TextFiles, SuccessfulWritesLeaveTheStreamUnmarked) {
  CreateTextFile(stream, dir.File("out.txt"));
  WriteText(stream, std::string(300, 'a'));
  EXPECT_FALSE(stream.writeFailed);
  CloseTextFile(stream);
}

// An item built in place is taken as WriteText takes the same bytes: for
// every fill of the buffer and every item size up to the room, the same
// blocks reach the file at the same moments and the same bytes stay.
TEST_F(TextFiles, ItemsBuiltInPlaceAreTakenAsWriteTextTakesThem) {
  // other gets the same bytes through WriteText; before runs 0 to 126 by 7 and size 0 to 95 by 5,
  // covering items that fit, that fill the block exactly (63 + 65 = 128) and that run past it.
  // CreateTextFile resets each stream and empties its file every round.
  TextStream other;
  for (std::size_t before = 0; before < kTextBufferSize; before += 7) {
    for (std::size_t size = 0; size <= kItemRoom; size += 5) {
      CreateTextFile(stream, dir.File("out.txt"));
      CreateTextFile(other, dir.File("other.txt"));
      const std::string first(before, 'a');
      std::string item(size, 'b');
      for (std::size_t i = 0; i < size; ++i) item[i] = static_cast<char>('0' + i % 10);
      WriteText(stream, first);
      WriteText(other, first);
      char* const room = ItemRoom(stream);
      ASSERT_NE(room, nullptr);
      std::memcpy(room, item.data(), item.size());
      ItemWritten(stream, room + item.size());
      WriteText(other, item);
      ASSERT_EQ(stream.count, other.count) << before << " " << size;
      ASSERT_EQ(SizeOnDisk(), std::filesystem::file_size(dir.File("other.txt")))
          << before << " " << size;
      EXPECT_EQ(std::string(stream.buffer.data(), stream.count),
                std::string(other.buffer.data(), other.count));
      WriteText(stream, "\r\n");
      WriteText(other, "\r\n");
      CloseTextFile(stream);
      CloseTextFile(other);
      ASSERT_EQ(PendingIoCode, 0);
      ASSERT_EQ(testing::ReadFileText(dir.File("out.txt")), first + item + "\r\n");
      ASSERT_EQ(testing::ReadFileText(dir.File("other.txt")), first + item + "\r\n");
    }
  }
}

TEST_F(TextFiles, AnItemInPlaceThatLosesItsBlockDropsItsRest) {
  CreateTextFile(stream, "/dev/full");
  stream.flushAtStatementEnd = false;  // collect a whole block first
  WriteText(stream, std::string(100, 'a'));
  char* const room = ItemRoom(stream);
  std::memset(room, 'b', 60);
  // 100 + 60 = 160 reaches the block's end, so ItemFillsTheBlock hands over 128 bytes; the write
  // fails and the other 32 are dropped.
  ItemWritten(stream, room + 60);
  EXPECT_EQ(PendingIoCode, 112);
  EXPECT_EQ(stream.count, 0U);
  EXPECT_TRUE(stream.writeFailed);
}

TEST_F(TextFiles, NoRoomWhereTheStreamTakesTextOnlyThroughWriteText) {
  EXPECT_EQ(ItemRoom(stream), nullptr);  // not open
  CreateTextFile(stream, dir.File("out.txt"));
  stream.showUtf8 = true;
  EXPECT_EQ(ItemRoom(stream), nullptr);
  stream.showUtf8 = false;
  EXPECT_NE(ItemRoom(stream), nullptr);
  CloseTextFile(stream);
}

}  // namespace
}  // namespace pathmend
