#include "ui/PainterCanvas.h"

#include <QFontMetrics>

#include "ui/QtConvert.h"

namespace veltrane::ui {

void PainterCanvas::FillRect(const TRect& rect, TColor color) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  painter_.fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ToQColor(color));
}

void PainterCanvas::TextOut(int x, int y, const std::string& text, const TFont& font) {
  const QFont qfont = ToQFont(font);
  painter_.save();
  painter_.setFont(qfont);
  painter_.setPen(ToQColor(font.Color));
  // (x, y) is the top-left corner of the text's cell, not its baseline.
  painter_.drawText(QPoint(x, y + QFontMetrics(qfont).ascent()), ToQString(text));
  painter_.restore();
}

}  // namespace veltrane::ui
