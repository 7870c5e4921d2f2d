// UTF-8 text written as UTF-16 and read back.

#include <gtest/gtest.h>

#include <string>

#include "platform/Utf16Text.h"

namespace veltrane {
namespace {

using namespace std::string_literals;

TEST(Utf8ToUtf16, writesEitherByteOrderAndReadsBackTheSame) {
  struct Case {
    std::string text;
    std::string little;
  } cases[] = {
      {"", ""},
      {"a\0b"s, "a\0\0\0b\0"s},
      {"\xC3\xA9\xE2\x82\xAC", "\xE9\0\xAC\x20"s},  // é, €
      {"\xF0\x9F\x98\x80", "\x3D\xD8\x00\xDE"s},    // beyond the first plane: a pair
      {"\xF4\x8F\xBF\xBF", "\xFF\xDB\xFF\xDF"s},    // the last code point
  };
  for (const Case& c : cases) {
    std::string big = c.little;
    // Swapping each byte pair gives the big-endian form, so E9 00 becomes 00 E9.
    for (std::size_t k = 0; k + 1 < big.size(); k += 2) std::swap(big[k], big[k + 1]);
    EXPECT_EQ(Utf8ToUtf16(c.text, ByteOrder::kLittleEndian), c.little);
    EXPECT_EQ(Utf8ToUtf16(c.text, ByteOrder::kBigEndian), big);
    // The flag starts with the opposite of what is expected, here and below, so a call that left
    // it alone would fail the test.
    bool clean = false;
    EXPECT_EQ(Utf16ToUtf8(c.little, ByteOrder::kLittleEndian, &clean), c.text);
    EXPECT_TRUE(clean);
    EXPECT_EQ(Utf16ToUtf8(big, ByteOrder::kBigEndian), c.text);
  }
  bool clean = true;
  // DC00 is a low surrogate with no high one before it, so it reads as U+FFFD.
  EXPECT_EQ(Utf16ToUtf8("a\0\x00\xDC"s, ByteOrder::kLittleEndian, &clean), "a\xEF\xBF\xBD");
  EXPECT_FALSE(clean);
  // Writing has no such replacement: a cut-off sequence, a stray continuation byte or an encoded
  // surrogate gives no result.
  for (const char* text : {"\xC3", "\x80", "\xED\xA0\x80"})
    EXPECT_EQ(Utf8ToUtf16(text, ByteOrder::kLittleEndian), std::nullopt) << text;
}

}  // namespace
}  // namespace veltrane
