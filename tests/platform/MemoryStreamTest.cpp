/*
 * Writes to, seeks in and resizes a growing byte buffer, then compares its whole content, size and
 * position with the expected ones.
 */
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

std::string Content(const TMemoryStream& stream) {
  // The size goes along because the content may hold zero bytes; the memory of an empty stream can
  // be null, which std::string must not be given.
  return stream.Size() ? std::string(stream.Memory(), stream.Size()) : std::string();
}

TEST(TMemoryStream, writeAndSeek_overwriteExtendAndFillGapsWithZeros) {
  TMemoryStream stream;
  EXPECT_EQ(stream.Write("hello", 5), 5u);
  EXPECT_EQ(stream.Seek(1, TSeekOrigin::soBeginning), 1u);
  stream.Write("EL", 2);
  EXPECT_EQ(stream.Position(), 3u);
  // Two past the end of 5 is 7, so the write that follows leaves bytes 5 and 6 as zeros.
  EXPECT_EQ(stream.Seek(2, TSeekOrigin::soEnd), 7u);
  stream.Write("!", 1);
  EXPECT_EQ(Content(stream), std::string("hELlo\0\0!", 8));
  // From position 8, -100 would fall before the start, so it stops at 0.
  EXPECT_EQ(stream.Seek(-100, TSeekOrigin::soCurrent), 0u);
}

TEST(TMemoryStream, growingPastManyBlocks_keepsEveryByte) {
  TMemoryStream stream;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string piece = std::to_string(i) + ";";
    stream.Write(piece.data(), piece.size());
    expected += piece;
  }
  EXPECT_EQ(Content(stream), expected);
}

TEST(TMemoryStream, setSize_shrinksKeepingTheMemoryAndGrowsWithZeros) {
  TMemoryStream stream;
  stream.Write("abcdef", 6);
  stream.SetSize(3);
  EXPECT_EQ(stream.Position(), 3u);
  EXPECT_EQ(Content(stream), "abc");
  EXPECT_EQ(stream.Memory()[3], 'd') << "shrinking keeps the bytes behind the content";
  stream.SetSize(5);
  EXPECT_EQ(Content(stream), std::string("abc\0\0", 5));
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0u);
  EXPECT_EQ(stream.Position(), 0u);
  EXPECT_EQ(stream.Memory(), nullptr);
}

}  // namespace
}  // namespace veltrane
