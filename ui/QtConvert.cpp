#include "ui/QtConvert.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace veltrane::ui {

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

QFont ToQFont(const TFont& font) {
  QFont qfont;
  // The platform's dialog face is a narrow one; a condensed face keeps texts within the widths
  // its windows were laid out for.
  // Names on the heap, not literals: Qt's font cache keeps them past the package's unloading.
  QStringList families{ToQString(font.Name)};
  if (font.Name == "MS Sans Serif") families << QString("DejaVu Sans Condensed");
  families << QString("DejaVu Sans") << QString("sans");
  qfont.setFamilies(families);
  // A positive height counts the internal leading too; the character takes about 4/5 of it.
  const int pixels = font.Height < 0 ? -font.Height : font.Height * 4 / 5;
  qfont.setPixelSize(pixels > 0 ? pixels : 11);
  qfont.setBold(font.Bold);
  qfont.setUnderline(font.Underline);
  return qfont;
}

void ShowFont(QWidget& widget, const TFont& font) {
  const QFont shown = ToQFont(font);
  if (widget.font() != shown) widget.setFont(shown);
}

void ShowTextColour(QWidget& widget, TColor color) {
  const QColor ink = ToQColor(color);
  QPalette colours = widget.palette();
  if (colours.color(QPalette::WindowText) == ink) return;
  colours.setColor(QPalette::WindowText, ink);
  widget.setPalette(colours);
}

}  // namespace veltrane::ui
