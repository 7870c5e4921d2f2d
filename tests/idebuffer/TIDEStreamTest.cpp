/*
 * Checks a stream that reads an editor buffer, held by an in-memory host, and works on a list of
 * lines the caller owns. The fixture installs the host and then initialises the buffer unit for
 * each test. Tests that read also check that no host interface stays held.
 */
#include "idebuffer/TIDEStream.h"

#include <gtest/gtest.h>

#include "memhost/MemoryHost.h"
#include "idebuffer/UIDEBuffer.h"

namespace veltrane {
namespace {

class TIDEStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    // The host must be installed first, since the buffer unit takes its copy of the tool services
    // when it is initialised.
    host.Install();
    InitializeUIDEBuffer();
  }
  void TearDown() override { FinalizeUIDEBuffer(); }

  MemoryHost host;
};

TEST_F(TIDEStreamTest, createWithoutAList_raisesNeedsAList) {
  try {
    TIDEStream stream("u.pas", nullptr);
    FAIL() << "no error raised";
  } catch (const EIDEBufferError& error) {
    EXPECT_STREQ(error.what(), "TIDEStream.Create  : needs a list");
  }
}

TEST_F(TIDEStreamTest, getLinesOnAListThatHoldsLines_returnsThemWithoutReading) {
  host.SetBuffer("u.pas", "buffer\r\n");
  LineList lines{"kept", "as is"};
  TIDEStream stream("u.pas", &lines);
  EXPECT_EQ(stream.GetLines().value_or(nullptr), &lines);
  EXPECT_EQ(lines, (LineList{"kept", "as is"}));
  EXPECT_EQ(host.GetTextRequests(), 0);
}

TEST_F(TIDEStreamTest, loadFromIDE_clearsTheListAndKeepsANulBehindTheContent) {
  // The length is given because the literal would otherwise end at the NUL. The returned text
  // stops there, while the stream keeps all seven characters.
  host.SetBuffer("u.pas", std::string("ab\r\n\0cd", 7));
  LineList lines{"stale"};
  TIDEStream stream("u.pas", &lines);
  EXPECT_EQ(stream.LoadFromIDE().value_or("failed"), "ab\r\n");
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(stream.Size(), 7u) << "the stream holds every character read";
  EXPECT_EQ(stream.Memory()[7], '\0');
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST_F(TIDEStreamTest, getBufferSize_countsEveryCharacterAndIsZeroWhenNotOpen) {
  host.SetBuffer("u.pas", std::string(40000, 'x'));
  LineList lines;
  // The fallback of -1 keeps a failure apart from the 0 of a file that is not open.
  EXPECT_EQ(TIDEStream("u.pas", &lines).GetBufferSize().value_or(-1), 40000);
  EXPECT_EQ(TIDEStream("closed.pas", &lines).GetBufferSize().value_or(-1), 0);
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST_F(TIDEStreamTest, setLines_copiesAnotherListAndJoinsItsOwnWithCrLf) {
  LineList own{"own"};
  TIDEStream stream("u.pas", &own);
  // Given its own list, the stream only joins the lines; another list replaces the contents of its
  // own.
  EXPECT_EQ(stream.SetLines(own), "own\r\n");
  const LineList other{"a", "", "b"};
  EXPECT_EQ(stream.SetLines(other), "a\r\n\r\nb\r\n");
  EXPECT_EQ(own, other);
}

}  // namespace
}  // namespace veltrane
