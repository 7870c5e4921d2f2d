#include "host/TextEncoding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QStatusBar>

#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

using namespace std::string_literals;

TEST(TextEncodingTest, everyWindows1252ByteComesBackAsItWas) {
  std::string bytes;
  // The counter is an int because a char could not reach 256 and end the loop.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const DecodedSource decoded = DecodeSource(bytes);
  ASSERT_EQ(decoded.encoding, SourceEncoding::Windows1252);
  EXPECT_EQ(decoded.text.substr(0, 128), bytes.substr(0, 128)) << "NUL and ASCII stay";
  EXPECT_EQ(EncodeSource(decoded.text, SourceEncoding::Windows1252), bytes);
}

TEST(TextEncodingTest, utf8WithOrWithoutMarkAndWhatCannotBeEncoded) {
  EXPECT_EQ(DecodeSource("a\xC3\xA9").encoding, SourceEncoding::Utf8);
  // The literal is split because a hex escape takes every hex digit that follows, and "a" is one.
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

// UTF-16 that decodes is held as such and written back byte for byte, mark and NULs included;
// UTF-16 that does not (an odd byte, a lone surrogate) is held as Windows-1252, which also writes
// back every byte.
TEST(TextEncodingTest, utf16BehindItsMarkComesBackAsItWas) {
  struct Case {
    std::string bytes;
    SourceEncoding encoding;
    std::string text;
  } cases[] = {
      {"\xFF\xFEu\0\xE9\0\0\0\x3D\xD8\x00\xDE"s, SourceEncoding::Utf16LE,
       "u\xC3\xA9\0\xF0\x9F\x98\x80"s},
      {"\xFE\xFF\0u\0\r\0\n"s, SourceEncoding::Utf16BE, "u\r\n"},
      {"\xFF\xFEx\0y"s, SourceEncoding::Windows1252, "\xC3\xBF\xC3\xBEx\0y"s},
      {"\xFE\xFF\xDC\x00"s, SourceEncoding::Windows1252, "\xC3\xBE\xC3\xBF\xC3\x9C\0"s},
  };
  for (const Case& c : cases) {
    const DecodedSource decoded = DecodeSource(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_EQ(EncodeSource(decoded.text, decoded.encoding), c.bytes);
  }
  EXPECT_EQ(EncodeSource("\xC3", SourceEncoding::Utf16LE), std::nullopt);
}

// The editor shows the file's encoding and saves an edit in it. The picture is
// build/screenshots/host-utf16.png.
using TextEncodingEditorTest = HostFixture;

TEST_F(TextEncodingEditorTest, aUtf16FileIsEditedAndSavedInUtf16) {
  SourceEditor* editor =
      Open("Wide.pas", "\xFE\xFF\0u\0n\0i\0t\0 \0W\0;\0\n\0{\0 \0\xE9\0 \0}\0\n"s);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Bytes(), "unit W;\n{ \xC3\xA9 }\n");
  EXPECT_EQ(editor->Encoding(), SourceEncoding::Utf16BE);
  editor->ReplaceBytes(0, 0, "\xE2\x86\x92");  // an arrow, which UTF-16 holds as any other
  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Wide.pas"),
            "\xFE\xFF\x21\x92\0u\0n\0i\0t\0 \0W\0;\0\n\0{\0 \0\xE9\0 \0}\0\n"s);
  EXPECT_TRUE(prompts.lines.empty());

  Settle();
  const QList<QLabel*> labels = window->statusBar()->findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](const QLabel* label) { return label->text() == "UTF-16 BE"; }));
  ASSERT_TRUE(QDir().mkpath(VELTRANE_SCREENSHOTS));
  const QString file = QString(VELTRANE_SCREENSHOTS) + "/host-utf16.png";
  EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace veltrane::hosteditor
