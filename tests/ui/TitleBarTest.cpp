#include <QImage>
#include <QPalette>

#include "tests/ui/UiFixture.h"
#include "ui/NavigatorWindow.h"

namespace veltrane {
namespace {

// A screen that reports 8 bits per pixel.
class EightBitToolkit final : public ui::QtToolkit {
 public:
  int ColorDepth() const override { return 8; }
};

class TitleBarTest : public support::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    saved_ = QApplication::palette();
    QPalette palette = saved_;
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    QApplication::setPalette(palette);
  }
  void TearDown() override {
    QApplication::setPalette(saved_);
    UiFixture::TearDown();
  }

  // The paint area as the window shows it once its first paint has settled the panels' colour.
  static QImage RenderPaintArea(ui::FormWindow& shown) {
    Settle();
    ui::PaintArea& area = dynamic_cast<ui::NavigatorWindow&>(shown).TitlePaintArea();
    QImage image(area.size(), QImage::Format_RGB32);
    area.render(&image);
    return image;
  }

  static bool IsBright(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 600; }

  // The caption "Veltrane" is drawn in white from x 4: nothing bright left of it, some right.
  static void ExpectCaptionAtFour(const QImage& image) {
    bool left = false, right = false;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < 4; ++x) left = left || IsBright(image.pixel(x, y));
      for (int x = 4; x < 8; ++x) right = right || IsBright(image.pixel(x, y));
    }
    EXPECT_FALSE(left);
    EXPECT_TRUE(right);
  }

  EightBitToolkit eightBits_;

 private:
  QPalette saved_;
};

TEST_F(TitleBarTest, gradientBandsOfA393PixelPaintArea) {
  RunNavigator([&](ui::FormWindow& shown) {
    const QImage image = RenderPaintArea(shown);
    ASSERT_EQ(image.width(), 393);
    struct Band {
      int index, from, to;
      QColor color;
    };
    const Band bands[] = {{0, 0, 6, QColor(0, 0, 255)},
                          {1, 6, 12, QColor(3, 3, 254)},
                          {32, 197, 203, QColor(98, 98, 223)},
                          {63, 387, 393, QColor(192, 192, 192)}};
    // The bottom row lies below the caption's letters.
    const int y = image.height() - 1;
    for (const Band& band : bands) {
      for (int x = band.from; x < band.to; ++x) {
        EXPECT_EQ(QColor(image.pixel(x, y)), band.color) << "band " << band.index << " x " << x;
      }
      if (band.to < image.width()) {
        EXPECT_NE(QColor(image.pixel(band.to, y)), band.color) << "band " << band.index;
      }
    }
    ExpectCaptionAtFour(image);
  });
}

TEST_F(TitleBarTest, flatActiveCaptionColourAtEightBitsPerPixel) {
  UseToolkit(eightBits_);
  RunNavigator([&](ui::FormWindow& shown) {
    const QImage image = RenderPaintArea(shown);
    for (int x = 0; x < image.width(); ++x) {
      ASSERT_EQ(QColor(image.pixel(x, image.height() - 1)), QColor(0, 0, 128)) << "x " << x;
    }
    ExpectCaptionAtFour(image);
    // The close button's panel takes the colour too.
    const QImage bar = dynamic_cast<ui::NavigatorWindow&>(shown).TitleBar().grab().toImage();
    EXPECT_EQ(QColor(bar.pixel(bar.width() - 3, bar.height() - 3)), QColor(0, 0, 128));
  });
}

}  // namespace
}  // namespace veltrane
