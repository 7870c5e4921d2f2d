/*
 * Draws the outline's pictures in code and hands them out as icons. OutlineIcon builds one icon
 * per index on its first call and keeps them all for later calls. When Qt paints such an icon, its
 * GlyphIconEngine calls PaintOutlineGlyph, which scales the painter so that the target rectangle
 * becomes the 16 x 16 grid; DrawGlyph then picks the shape for the index. The shape functions
 * leave pen, brush and font changed, and rely on PaintOutlineGlyph to save and restore the painter
 * around them.
 */
#include "ui/OutlineImages.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <array>
#include <vector>

#include "parser/OutlineImages.h"

namespace veltrane::ui {

namespace {

// Everything below is drawn on a 16 x 16 grid; the painter is scaled to the target.
constexpr qreal kGrid = 16;

const QColor kRed(214, 40, 40);
const QColor kBlue(120, 160, 255);
const QColor kGreen(90, 190, 90);
const QColor kLightGrey(205, 205, 205);
const QColor kDarkGrey(105, 105, 105);
// An ink, not a tile colour: class procedures and class functions keep the tile and letter of
// their plain kind and differ from it only in this.
const QColor kLetterRed(190, 0, 0);
const QColor kFolder(240, 200, 80);

// The size is in grid units, because the painter's scale applies to text too. The cast drops any
// fraction: the 6.5 that VclPage passes becomes 6.
QFont GlyphFont(qreal pixels, bool bold = true) {
  QFont font;
  // Names on the heap, not literals: Qt's font cache keeps them past the package's unloading.
  font.setFamilies({QString("DejaVu Sans"), QString("sans")});
  font.setPixelSize(static_cast<int>(pixels));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Text centred on its ink, not on its line box, so that a letter sits in the middle of a tile.
void CentredText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                 const QColor& color) {
  // The ink rectangle is relative to the start of the baseline, which is also the point drawText
  // takes, so subtracting the centres gives that point directly. Ink from (1, -9) to (9, 0) has
  // its centre at (5, -4.5); in a box centred on (8, 8) the text starts at (3, 12.5).
  const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
  const QPointF origin(box.center().x() - ink.center().x(), box.center().y() - ink.center().y());
  p.setFont(font);
  p.setPen(color);
  p.drawText(origin, text);
}

// Code kinds: a letter on a coloured tile with a darker rim.
void Tile(QPainter& p, const QColor& background, const QString& letter, const QColor& ink,
          qreal pixels = 12) {
  // A pen one unit wide straddles its path, so edges on half units fill whole grid cells: the edge
  // at 1.5 covers 1 to 2. At 16 pixels the straight rims therefore stay sharp despite
  // antialiasing.
  p.setPen(QPen(background.darker(160), 1));
  p.setBrush(background);
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
  CentredText(p, QRectF(1, 1, 14, 14), letter, GlyphFont(pixels), ink);
}

// Scopes: two letters on a disc.
void Disc(QPainter& p, const QColor& background, const QString& letters) {
  p.setPen(QPen(background.darker(170), 1));
  p.setBrush(background);
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  CentredText(p, QRectF(0, 0.5, 16, 15), letters, GlyphFont(8), Qt::black);
}

// A sheet with its top right corner folded down. The outline cuts that corner off, and the small
// grey triangle drawn over it shares the slanted edge. Callers pass a rectangle on half units to
// keep the rim sharp.
void Page(QPainter& p, const QRectF& page) {
  const qreal fold = 4;
  QPolygonF outline;
  outline << page.topLeft() << QPointF(page.right() - fold, page.top())
          << QPointF(page.right(), page.top() + fold) << page.bottomRight() << page.bottomLeft();
  p.setPen(QPen(QColor(80, 80, 80), 1));
  p.setBrush(Qt::white);
  p.drawPolygon(outline);
  QPolygonF corner;
  corner << QPointF(page.right() - fold, page.top())
         << QPointF(page.right() - fold, page.top() + fold)
         << QPointF(page.right(), page.top() + fold);
  p.setBrush(QColor(200, 200, 200));
  p.drawPolygon(corner);
}

void UnitPage(QPainter& p) {
  Page(p, QRectF(2.5, 0.5, 11, 15));
  p.setPen(QPen(QColor(60, 90, 170), 1));
  for (const qreal y : {5.5, 7.5, 9.5, 11.5, 13.5}) {
    // Two lines stop short, as paragraph ends do. Comparing with == is exact here because y takes
    // its values from the same literals.
    const qreal right = y == 9.5 ? 9 : y == 13.5 ? 8 : 11;
    p.drawLine(QPointF(4.5, y), QPointF(right, y));
  }
}

void VclPage(QPainter& p) {
  Page(p, QRectF(2.5, 0.5, 11, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 20, 20));
  // The band spans the full grid while the page reaches only from 2.5 to 13.5, so it sticks out on
  // both sides and leaves the three letters more room.
  p.drawRect(QRectF(0, 5, 16, 7));
  CentredText(p, QRectF(0, 5, 16, 7), QStringLiteral("VCL"), GlyphFont(6.5), Qt::white);
}

// A temple front: pediment, four columns, a base.
void Project(QPainter& p) {
  const QColor stone(235, 225, 200);
  const QPen rim(QColor(110, 90, 60), 1);
  p.setPen(rim);
  p.setBrush(stone);
  QPolygonF roof;
  roof << QPointF(1, 5.5) << QPointF(8, 0.5) << QPointF(15, 5.5);
  p.drawPolygon(roof);
  p.drawRect(QRectF(1.5, 5.5, 13, 1.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(110, 90, 60));
  // Each column is 1.5 wide with gaps of 2, from 2 to 14, which centres the row on 8. They run
  // from the beam's lower edge at 7 to the base at 13; the base comes last, so its rim covers
  // their feet.
  for (const qreal x : {2.0, 5.5, 9.0, 12.5}) p.drawRect(QRectF(x, 7, 1.5, 6));
  p.setPen(rim);
  p.setBrush(stone);
  p.drawRect(QRectF(0.5, 13, 15, 2.5));
}

// A form: a window with a blue caption, a button and an edit.
void FormWindow(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(225, 225, 225));
  p.drawRect(QRectF(0.5, 1.5, 15, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 40, 170));
  p.drawRect(QRectF(1, 2, 14, 3));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(10, 2.75, 4, 1.5));
  p.setPen(QPen(QColor(120, 120, 120), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 6.5, 11, 2));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(8.5, 10.5, 5, 2.5));
}

// A package: a parcel seen from above one corner, with its string.
void Package(QPainter& p) {
  const QPen rim(QColor(100, 60, 20), 1);
  p.setPen(rim);
  QPolygonF top;
  top << QPointF(1, 4.5) << QPointF(8, 1) << QPointF(15, 4.5) << QPointF(8, 8);
  p.setBrush(QColor(235, 190, 120));
  p.drawPolygon(top);
  QPolygonF left;
  left << QPointF(1, 4.5) << QPointF(8, 8) << QPointF(8, 15.5) << QPointF(1, 12);
  p.setBrush(QColor(205, 150, 80));
  p.drawPolygon(left);
  QPolygonF right;
  right << QPointF(8, 8) << QPointF(15, 4.5) << QPointF(15, 12) << QPointF(8, 15.5);
  p.setBrush(QColor(175, 120, 55));
  p.drawPolygon(right);
  p.setPen(QPen(QColor(200, 30, 30), 1.5));
  // The string joins midpoints of edges: (4.5, 2.75) halves the edge from (1, 4.5) to (8, 1), and
  // (11.5, 6.25) the one from (8, 8) to (15, 4.5). Moving a corner of the parcel means recomputing
  // these points.
  p.drawLine(QPointF(4.5, 2.75), QPointF(11.5, 6.25));
  p.drawLine(QPointF(11.5, 6.25), QPointF(11.5, 13.75));
}

void Folder(QPainter& p, bool open) {
  const QPen rim(QColor(150, 110, 20), 1);
  p.setPen(rim);
  p.setBrush(kFolder.darker(115));
  QPolygonF back;
  back << QPointF(0.5, 3.5) << QPointF(5.5, 3.5) << QPointF(7, 5) << QPointF(14.5, 5)
       << QPointF(14.5, 13.5) << QPointF(0.5, 13.5);
  p.drawPolygon(back);
  // The front goes over the back, leaving only the tab and a strip of the darker shade visible.
  // The open flap leans to the right, past the back's edge at 14.5; the closed front lines up with
  // it.
  p.setBrush(kFolder);
  if (open) {
    QPolygonF flap;
    flap << QPointF(3, 7.5) << QPointF(15.5, 7.5) << QPointF(13, 13.5) << QPointF(0.5, 13.5);
    p.drawPolygon(flap);
  } else {
    p.drawRect(QRectF(0.5, 6.5, 14, 7));
  }
}

void Help(QPainter& p) {
  QFont font = GlyphFont(15);
  CentredText(p, QRectF(0, 0, 16, 16), QStringLiteral("?"), font, QColor(120, 120, 120));
}

void DrawGlyph(QPainter& p, int index) {
  switch (index) {
    case kImageDefault:
      return Tile(p, kRed, QStringLiteral("C"), Qt::black);
    case kImageClass:
      return Tile(p, kRed, QStringLiteral("C"), Qt::white);
    case kImageImplementation:
      return Tile(p, kLightGrey, QStringLiteral("I"), Qt::black);
    case kImageProcedure:
      return Tile(p, kBlue, QStringLiteral("P"), Qt::black);
    case kImageFunction:
      return Tile(p, kGreen, QStringLiteral("F"), Qt::black);
    case kImageConstructor:
      return Tile(p, kRed, QStringLiteral("c"), Qt::white, 13);
    case kImageDestructor:
      return Tile(p, kRed, QStringLiteral("d"), Qt::white, 13);
    case kImageClassProcedure:
      return Tile(p, kBlue, QStringLiteral("P"), kLetterRed);
    case kImageClassFunction:
      return Tile(p, kGreen, QStringLiteral("F"), kLetterRed);
    case kImageInterface:
      return Tile(p, kDarkGrey, QStringLiteral("I"), Qt::white);
    case kImageRecord:
      return Tile(p, kLightGrey, QStringLiteral("R"), QColor(0, 130, 0));
    case kImagePrivate:
      return Disc(p, QColor(0, 220, 230), QStringLiteral("Pi"));
    case kImageProtected:
      return Disc(p, QColor(235, 80, 235), QStringLiteral("Pt"));
    case kImagePublic:
      return Disc(p, QColor(250, 230, 40), QStringLiteral("Pu"));
    case kImagePublished:
      return Disc(p, QColor(60, 200, 60), QStringLiteral("Pb"));
    case kImageProject:
      return Project(p);
    case kImageUnit:
      return UnitPage(p);
    case kImageFormUnit:
      return FormWindow(p);
    case kImagePackage:
      return Package(p);
    case kImageFolder:
      return Folder(p, false);
    case kImageFolderOpen:
      return Folder(p, true);
    case kImageVclSource:
      return VclPage(p);
    case kImageAbout:
      return Help(p);
    default:
      return;
  }
}

// A disabled tool button shows its picture in light grey.
QImage Greyed(const QImage& image) {
  // Colour and alpha must be separate here. In a premultiplied format a half-transparent pixel's
  // colour is already darkened, and a level above the new alpha would not be a valid pixel.
  QImage grey = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      // Lifts brightness into the upper half, 128 to 255, and halves the opacity: opaque black
      // becomes grey 128 and opaque white stays 255, both with alpha 127.
      const int level = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(level, level, level, qAlpha(line[x]) / 2);
    }
  }
  return grey;
}

class GlyphIconEngine final : public QIconEngine {
 public:
  explicit GlyphIconEngine(int index) : index_(index) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    if (mode == QIcon::Disabled) {
      // Greying works on finished pixels, so a disabled picture is rendered to a pixmap first, at
      // the device's resolution. A 16 x 16 rect at ratio 2 gives a 32 x 32 pixmap that still
      // covers 16 x 16 units.
      const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
      painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, QIcon::Off, scale));
      return;
    }
    PaintOutlineGlyph(*painter, rect, index_);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // The size is in device pixels, the scale the device pixel ratio the pixmap is for.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the glyphs leave parts of the grid unpainted.
    image.fill(Qt::transparent);
    {
      // The inner scope ends the painter before the image is read, converted or replaced; a QImage
      // must not be reassigned while a painter is active on it.
      QPainter painter(&image);
      PaintOutlineGlyph(painter, QRectF(QPointF(0, 0), QSizeF(size)), index_);
    }
    if (mode == QIcon::Disabled) image = Greyed(image);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new GlyphIconEngine(index_); }
  QString key() const override { return QStringLiteral("veltrane-outline-glyph"); }

 private:
  int index_;
};

}  // namespace

void PaintOutlineGlyph(QPainter& painter, const QRectF& rect, int index) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Translating before scaling keeps the rectangle's corner in the caller's units. A 32 x 32
  // target then gets a scale of 2, putting a tile's edge at 1.5 three units inside it. A target
  // that is not square stretches the picture.
  painter.translate(rect.topLeft());
  painter.scale(rect.width() / kGrid, rect.height() / kGrid);
  DrawGlyph(painter, index);
  painter.restore();
}

QIcon OutlineIcon(int index) {
  static const std::vector<QIcon> icons = [] {
    std::vector<QIcon> all;
    // Each QIcon takes ownership of its engine. The place in the vector is the image index, so the
    // loop must run from 0 without gaps.
    for (int k = 0; k < kImageCount; ++k) all.emplace_back(new GlyphIconEngine(k));
    return all;
  }();
  if (index < 0 || index >= kImageCount) return {};
  return icons[static_cast<std::size_t>(index)];
}

QIcon ImageListIcon(const TImageList* images, int index) {
  // The list supplies only the bound; the picture itself comes from OutlineIcon, which applies its
  // own range check if Count exceeds the number of drawn images.
  if (!images || index < 0 || index >= images->Count) return {};
  return OutlineIcon(index);
}

}  // namespace veltrane::ui
