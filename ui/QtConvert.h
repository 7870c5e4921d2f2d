#pragma once
// The component model's colours, fonts and texts as Qt takes them.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

class QWidget;

#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace veltrane::ui {

// A system colour is resolved by the installed toolkit first.
QColor ToQColor(TColor color);

// The platform's fonts are not installed here: a family the system lacks falls back to a DejaVu
// face. A negative height is the character height in pixels.
QFont ToQFont(const TFont& font);

// A component's font, and the colour of its text, on the widget; each only when it changed,
// since the windows show their components after every handler.
void ShowFont(QWidget& widget, const TFont& font);
void ShowTextColour(QWidget& widget, TColor color);

inline QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text with the add-in's CR LF line breaks, as Qt breaks lines.
inline QString ToQMultiLine(const std::string& text) {
  QString out = ToQString(text);
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

}  // namespace veltrane::ui
