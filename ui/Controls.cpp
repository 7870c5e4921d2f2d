/*
 * Paints its widgets by hand. Show copies a panel's look into the widget, and both painting and
 * Inner work from that copy, not from the component, so Show has to run before Inner is used for
 * layout. DrawBevel gives the panel and the close button the same kind of edge, while a paint area
 * leaves its drawing to a callback.
 */
#include "ui/Controls.h"

#include <QPainter>

#include "ui/QtConvert.h"

namespace veltrane::ui {

namespace {

const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);

// A one-pixel frame: light above and to the left when raised, below and to the right when
// lowered.
void DrawBevel(QPainter& p, const QRect& r, TPanelBevel bevel) {
  if (bevel == bvNone) return;
  const QColor topLeft = bevel == bvRaised ? kHighlight : kShadow;
  const QColor bottomRight = bevel == bvRaised ? kShadow : kHighlight;
  p.setPen(topLeft);
  // The first two lines stop one pixel short, so the top right and bottom left corners take the
  // second colour.
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(bottomRight);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

int BevelWidth(TPanelBevel bevel) {
  return bevel == bvNone ? 0 : 1;
}

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {}

void BevelPanel::Show(const TPanel& panel) {
  const TColor color = ColorToRGB(panel.Color);
  // The background check lets the first call through even when the panel equals the field
  // defaults, colour 0 without bevels or border.
  if (color == color_ && panel.BevelOuter == outer_ && panel.BevelInner == inner_ &&
      panel.BorderWidth == border_ && autoFillBackground())
    return;
  color_ = color;
  outer_ = panel.BevelOuter;
  inner_ = panel.BevelInner;
  border_ = panel.BorderWidth;
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQColor(color));
  setPalette(colours);
  setAutoFillBackground(true);
  update();
}

QRect BevelPanel::Inner() const {
  // Two bevels and a border of 2 inset by 4: a panel of 100 by 30 leaves 92 by 22.
  const int inset = BevelWidth(outer_) + BevelWidth(inner_) + border_;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect outer = rect();
  DrawBevel(p, outer, outer_);
  const int o = BevelWidth(outer_);
  DrawBevel(p, outer.adjusted(o, o, -o, -o), inner_);
}

PaintArea::PaintArea(Painter paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {}

void PaintArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The painter is valid only during this call, so the callback must not keep it.
  paint_(p);
}

CloseButton::CloseButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void CloseButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().color(QPalette::Button));
  const bool down = isDown();
  DrawBevel(p, r, down ? bvLowered : bvRaised);
  // The cross: two strokes of two pixels, six rows high, centred; pressed, it moves by one.
  const int size = 6;
  // The cross is one pixel wider than high, hence the extra 1: a 14 by 14 button puts it at 3, 4.
  const int left = (r.width() - size - 1) / 2 + (down ? 1 : 0);
  const int top = (r.height() - size) / 2 + (down ? 1 : 0);
  const QColor ink = isEnabled() ? palette().color(QPalette::ButtonText)
                                 : palette().color(QPalette::Disabled, QPalette::ButtonText);
  for (int k = 0; k < size; ++k) {
    p.fillRect(left + k, top + k, 2, 1, ink);
    p.fillRect(left + size - 1 - k, top + k, 2, 1, ink);
  }
}

}  // namespace veltrane::ui
