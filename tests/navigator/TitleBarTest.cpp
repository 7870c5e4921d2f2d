/*
 * Paints gradients onto a canvas that stores its fills, then reads them back as bands along one
 * axis to check edges, colours and order. A scripted toolkit is installed for each gradient test,
 * which fixes the button face colour. The rounding division is tested by itself, because the
 * expected band edges rest on it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "navigator/TitleBar.h"
#include "platform/ScriptedToolkit.h"
#include "testing/InstalledToolkit.h"

namespace veltrane {
namespace {

// The range is half open: a band with from equal to to covers no pixels.
struct Band {
  int from, to;  // along the gradient's axis
  int r, g, b;
  bool operator==(const Band&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Band& band) {
  return os << "[" << band.from << "," << band.to << ") (" << band.r << "," << band.g << ","
            << band.b << ")";
}

class RecordingCanvas final : public TCanvas {
 public:
  void FillRect(const TRect& rect, TColor color) override { fills.push_back({rect, color}); }
  void TextOut(int x, int y, const std::string& text, const TFont& font) override {
    texts.push_back({x, y, text, font});
  }
  struct Fill {
    TRect rect;
    TColor color;
  };
  struct Text {
    int x, y;
    std::string text;
    TFont font;
  };
  std::vector<Fill> fills;
  std::vector<Text> texts;

  // Keeps the painting order. True reads Left and Right, for gradients running sideways; false
  // reads Top and Bottom. The other axis is dropped, so a test that needs it must look at fills.
  std::vector<Band> Bands(bool vertical) const {
    std::vector<Band> bands;
    for (const Fill& f : fills) {
      bands.push_back({vertical ? f.rect.Left : f.rect.Top, vertical ? f.rect.Right : f.rect.Bottom,
                       GetRValue(f.color), GetGValue(f.color), GetBValue(f.color)});
    }
    return bands;
  }
};

class TitleBarTest : public ::testing::Test {
 protected:
  ScriptedToolkit toolkit;  // the button face is (192, 192, 192)
  // Must stay below toolkit, from which it is built; it is then also destroyed first.
  support::InstalledToolkit installed{toolkit};
};

TEST(MulDivRoundTest, roundsHalvesAwayFromZeroWithoutOverflow) {
  struct Case {
    std::int32_t a, b, c, expected;
  };
  // The negative sign appears in each operand in turn, and the two rows with extreme values have
  // products beyond 32 bits. A zero divisor gives 0.
  const Case cases[] = {
      {32, 393, 64, 197},  // 196.5
      {1, 393, 64, 6},     // 6.14
      {33, 393, 64, 203},  // 202.6
      {1, -63, 63, -1},    // exact
      {1, -1, 2, -1},      // -0.5
      {-3, 1, 2, -2},      // -1.5
      {3, 1, -2, -2},      // -1.5
      {1, 1, 3, 0},        // 0.33
      {2147483647, 2147483647, 2147483647, 2147483647},
      {-2147483647 - 1, 2, 4, -1073741824},
      {5, 7, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST_F(TitleBarTest, gradientOf393PixelsRunsFromBlueToTheButtonFace) {
  RecordingCanvas canvas;
  FillGradient(canvas, {0, 0, 393, 18}, clBlue, clBtnFace, gsLeftToRight, 64);
  const std::vector<Band> bands = canvas.Bands(true);
  ASSERT_EQ(bands.size(), 64u);
  EXPECT_EQ(bands[0], (Band{0, 6, 0, 0, 255}));
  EXPECT_EQ(bands[1], (Band{6, 12, 3, 3, 254}));
  // Edge k is k * 393 / 64 rounded, while colours advance in 63rds so that the last band reaches
  // the end colour. Here red is 32 * 192 / 63 = 97.5, so 98, and blue is 255 - 32 = 223.
  EXPECT_EQ(bands[32], (Band{197, 203, 98, 98, 223}));
  EXPECT_EQ(bands[63], (Band{387, 393, 192, 192, 192}));
  for (std::size_t k = 0; k < bands.size(); ++k) {
    EXPECT_EQ(canvas.fills[k].rect.Top, 0);
    EXPECT_EQ(canvas.fills[k].rect.Bottom, 18);
    if (k > 0) {
      EXPECT_EQ(bands[k].from, bands[k - 1].to) << "band " << k;
    }
    EXPECT_GE(bands[k].to - bands[k].from, 6);
    EXPECT_LE(bands[k].to - bands[k].from, 7);
  }
}

TEST_F(TitleBarTest, narrowAreaLeavesSomeBandsEmptyButKeepsTheColourRun) {
  RecordingCanvas canvas;
  FillGradient(canvas, {0, 0, 40, 18}, clBlue, clBtnFace, gsLeftToRight, 64);
  const std::vector<Band> bands = canvas.Bands(true);
  ASSERT_EQ(bands.size(), 64u);
  int empty = 0;
  for (std::size_t k = 0; k < bands.size(); ++k) {
    if (bands[k].from == bands[k].to) ++empty;
    if (k > 0) {
      EXPECT_EQ(bands[k].from, bands[k - 1].to);
    }
  }
  // At 40 / 64 = 0.625 pixels a band is at most one pixel wide, so 40 bands get a pixel and 24 get
  // none, yet all 64 are still filled.
  EXPECT_EQ(empty, 24);
  EXPECT_EQ(bands.front(), (Band{0, 1, 0, 0, 255}));
  EXPECT_EQ(bands.back(), (Band{39, 40, 192, 192, 192}));
}

TEST_F(TitleBarTest, stylesChooseAxisAndDirection) {
  const TColor red = RGB(255, 0, 0), green = RGB(0, 255, 0);
  struct Case {
    int style;
    bool vertical;
    Band first, last;
  };
  // Fills advance from the top or left in each style; the reversed styles swap the colours
  // instead.
  const Case cases[] = {
      {gsTopToBottom, false, {0, 5, 255, 0, 0}, {5, 10, 0, 255, 0}},
      {gsBottomToTop, false, {0, 5, 0, 255, 0}, {5, 10, 255, 0, 0}},
      {gsLeftToRight, true, {0, 10, 255, 0, 0}, {10, 20, 0, 255, 0}},
      {gsRightToLeft, true, {0, 10, 0, 255, 0}, {10, 20, 255, 0, 0}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    FillGradient(canvas, {0, 0, 20, 10}, red, green, c.style, 2);
    const std::vector<Band> bands = canvas.Bands(c.vertical);
    ASSERT_EQ(bands.size(), 2u) << "style " << c.style;
    EXPECT_EQ(bands[0], c.first) << "style " << c.style;
    EXPECT_EQ(bands[1], c.last) << "style " << c.style;
  }
}

TEST_F(TitleBarTest, aBandCountOfZeroFillsOneBandInTheStartColour) {
  RecordingCanvas canvas;
  FillGradient(canvas, {0, 0, 30, 18}, clBlue, clBtnFace, gsRightToLeft, 0);
  ASSERT_EQ(canvas.fills.size(), 1u);
  EXPECT_EQ(canvas.fills[0].rect, (TRect{0, 0, 30, 18}));
  // Right to left starts from the button face, not blue, and 192 is 0xC0.
  EXPECT_EQ(canvas.fills[0].color, 0xC0C0C0u);
}

}  // namespace
}  // namespace veltrane
