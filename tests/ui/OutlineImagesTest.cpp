#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "parser/OutlineImages.h"
#include "ui/OutlineImages.h"

namespace veltrane {
namespace {

// The glyph as it looks on a white row.
QImage OnWhite(int index, qreal ratio) {
  const QPixmap pixmap = ui::OutlineIcon(index).pixmap(QSize(16, 16), ratio);
  QImage image(pixmap.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter(&image).drawPixmap(0, 0, pixmap);
  return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
              std::abs(qBlue(p) - qBlue(q)) >
          90)
        ++count;
    }
  return count;
}

// Any two pictures differ in a good part of their 256 pixels, so they tell apart at a glance.
TEST(OutlineImagesTest, everyTwoImagesDifferVisibly) {
  std::vector<QImage> images;
  for (int k = 0; k < kImageCount; ++k) images.push_back(OnWhite(k, 1));
  std::string alike;
  for (int a = 0; a < kImageCount; ++a)
    for (int b = a + 1; b < kImageCount; ++b) {
      const int differing = DifferingPixels(images[a], images[b]);
      if (differing < 16) alike += std::to_string(a) + "~" + std::to_string(b) + " ";
    }
  EXPECT_EQ(alike, "");
}

// At a device pixel ratio of 2 or 3 the picture is drawn at that resolution, not a 16 x 16
// picture enlarged: it differs from the enlarged one along every edge.
TEST(OutlineImagesTest, highDensityPicturesAreDrawnAtTheirResolution) {
  for (const qreal ratio : {2.0, 3.0}) {
    for (int k = 0; k < kImageCount; ++k) {
      const QPixmap pixmap = ui::OutlineIcon(k).pixmap(QSize(16, 16), ratio);
      ASSERT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16)) << k;
      const QImage sharp = OnWhite(k, ratio);
      ASSERT_EQ(sharp.size(), QSize(16, 16) * ratio) << k;
      const QImage enlarged = OnWhite(k, 1).scaled(sharp.size());
      EXPECT_GT(DifferingPixels(sharp, enlarged), 8) << "image " << k << " at " << ratio;
    }
  }
}

TEST(OutlineImagesTest, anImageListWithoutThatIndexHasNoIcon) {
  TImageList list;
  list.Count = kImageCount;
  EXPECT_FALSE(ui::ImageListIcon(&list, kImageAbout).isNull());
  EXPECT_TRUE(ui::ImageListIcon(&list, kImageCount).isNull());
  EXPECT_TRUE(ui::ImageListIcon(nullptr, kImageClass).isNull());
}

}  // namespace
}  // namespace veltrane
