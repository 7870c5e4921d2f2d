/*
 * Keeps ten numbered bookmarks per file as Scintilla markers, one marker number per digit. While a
 * file is open, the editor's markers are the only record, and they move with the text. Detach
 * copies their lines into kept_ under the file name, and Attach puts them back when that file is
 * opened again. Lines count from 1 here but from 0 in the marker calls, so each crossing adds or
 * subtracts one.
 */
#include "host/Bookmarks.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "host/SourceEditor.h"
#include "platform/SoftAssert.h"

namespace veltrane::hosteditor {

namespace {

// Markers 0 to 9 are the bookmarks of those digits; the margin beside the line numbers shows them.
constexpr int kMargin = 1;
constexpr int kMarkerSize = 16;

bool ValidDigit(int digit) {
  return digit >= 0 && digit < Bookmarks::kCount;
}

QImage MarkerImage(int digit) {
  QImage image(kMarkerSize, kMarkerSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(0x1F, 0x5F, 0x1F));
  painter.setBrush(QColor(0x4C, 0xAF, 0x50));
  // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps its straight
  // edges sharp.
  painter.drawRoundedRect(QRectF(0.5, 0.5, kMarkerSize - 1, kMarkerSize - 1), 3, 3);
  QFont font;
  font.setPixelSize(12);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, kMarkerSize, kMarkerSize), Qt::AlignCenter, QString::number(digit));
  return image;
}

}  // namespace

void Bookmarks::Attach(SourceEditor& editor) {
  int mask = 0;
  for (int digit = 0; digit < kCount; ++digit) {
    editor.markerDefine(MarkerImage(digit), digit);
    mask |= 1 << digit;
  }
  editor.setMarginType(kMargin, QsciScintilla::SymbolMargin);
  // The mask has bits 0 to 9 set, so this margin shows no other markers.
  editor.setMarginMarkerMask(kMargin, mask);
  editor.setMarginWidth(kMargin, kMarkerSize + 4);
  const auto kept = kept_.find(editor.FileName());
  if (kept == kept_.end()) return;
  for (int digit = 0; digit < kCount; ++digit) {
    // Skips digits that were not set (0) and lines past the end, as the file may have become
    // shorter since it was closed.
    if (kept->second[digit] > 0 && kept->second[digit] <= editor.lines())
      editor.markerAdd(kept->second[digit] - 1, digit);
  }
}

void Bookmarks::Detach(const SourceEditor& editor) {
  std::array<int, kCount> lines{};
  bool any = false;
  for (int digit = 0; digit < kCount; ++digit) {
    lines[digit] = LineOf(editor, digit).value_or(0);
    any = any || lines[digit] > 0;
  }
  // A file closed without bookmarks loses its old entry; otherwise cleared bookmarks would return
  // at the next opening.
  if (any)
    kept_[editor.FileName()] = lines;
  else
    kept_.erase(editor.FileName());
}

bool Bookmarks::Toggle(SourceEditor& editor, int digit) {
  VELTRANE_ASSERT(ValidDigit(digit), return false);
  const int line = editor.Cursor().Line;
  const bool here = LineOf(editor, digit) == line;
  editor.markerDeleteAll(digit);
  if (here) return false;
  editor.markerAdd(line - 1, digit);
  return true;
}

std::optional<int> Bookmarks::LineOf(const SourceEditor& editor, int digit) {
  VELTRANE_ASSERT(ValidDigit(digit), return std::nullopt);
  // The search takes a bit mask, not a marker number: digit 3 is looked for as 8. A negative
  // result means no such marker.
  const int line = editor.markerFindNext(0, 1u << digit);
  if (line < 0) return std::nullopt;
  return line + 1;
}

}  // namespace veltrane::hosteditor
