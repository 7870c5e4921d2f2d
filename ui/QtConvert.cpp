#include "ui/QtConvert.h"

#include <QStringList>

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
  QStringList families{ToQString(font.Name)};
  if (font.Name == "MS Sans Serif") families << QStringLiteral("DejaVu Sans Condensed");
  families << QStringLiteral("DejaVu Sans") << QStringLiteral("sans");
  qfont.setFamilies(families);
  // A positive height counts the internal leading too; the character takes about 4/5 of it.
  const int pixels = font.Height < 0 ? -font.Height : font.Height * 4 / 5;
  qfont.setPixelSize(pixels > 0 ? pixels : 11);
  qfont.setBold(font.Bold);
  qfont.setUnderline(font.Underline);
  return qfont;
}

}  // namespace veltrane::ui
