#include "host/TextEncoding.h"

#include <gtest/gtest.h>

namespace veltrane::hosteditor {
namespace {

TEST(TextEncodingTest, everyWindows1252ByteComesBackAsItWas) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const DecodedSource decoded = DecodeSource(bytes);
  ASSERT_EQ(decoded.encoding, SourceEncoding::Windows1252);
  EXPECT_EQ(decoded.text.substr(0, 128), bytes.substr(0, 128)) << "NUL and ASCII stay";
  EXPECT_EQ(EncodeSource(decoded.text, SourceEncoding::Windows1252), bytes);
}

TEST(TextEncodingTest, utf8WithOrWithoutMarkAndWhatCannotBeEncoded) {
  EXPECT_EQ(DecodeSource("a\xC3\xA9").encoding, SourceEncoding::Utf8);
  const DecodedSource marked = DecodeSource(
      "\xEF\xBB\xBF"
      "a");
  EXPECT_EQ(marked.encoding, SourceEncoding::Utf8WithBom);
  EXPECT_EQ(marked.text, "a");
  EXPECT_EQ(EncodeSource("a", SourceEncoding::Utf8WithBom),
            "\xEF\xBB\xBF"
            "a");
  for (const char* text : {"\xE2\x86\x92", "\xF0\x9F\x98\x80", "\xC3", "\x80"})
    EXPECT_EQ(EncodeSource(text, SourceEncoding::Windows1252), std::nullopt) << text;
}

}  // namespace
}  // namespace veltrane::hosteditor
