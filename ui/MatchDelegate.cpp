/*
 * Paints a tree row in pieces so that matched characters stand out. RunsAt gets a node's runs in
 * UTF-8 bytes from the callback, and QStringRuns turns them into QString positions, at which paint
 * cuts the row's text. Two things must hold: the displayed text is the node's caption, and the
 * runs come in ascending order without overlap, since paint walks the text once from left to
 * right.
 */
#include "ui/MatchDelegate.h"

#include <QApplication>
#include <QPainter>

#include "ui/OutlineModel.h"

namespace veltrane::ui {

namespace {

// How many UTF-16 code units the UTF-8 bytes before offset make: one for each character's lead
// byte, two for a character beyond the basic plane.
int Utf16Length(std::string_view text, std::size_t offset) {
  int units = 0;
  for (std::size_t k = 0; k < offset && k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    // Continuation bytes add nothing, so an offset inside a character counts the whole character
    // once its lead byte has been passed.
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

std::vector<MatchRun> QStringRuns(std::string_view caption, const std::vector<MatchRun>& runs) {
  std::vector<MatchRun> converted;
  converted.reserve(runs.size());
  for (const MatchRun& run : runs) {
    const auto start = static_cast<std::size_t>(run.start);
    const int from = Utf16Length(caption, start);
    const int to = Utf16Length(caption, start + static_cast<std::size_t>(run.length));
    // In the caption "éab" the letter a has byte start 2 and length 1, which become 1 and 1. A run
    // of continuation bytes alone comes out empty and is dropped.
    if (to > from) converted.push_back({from, to - from});
  }
  return converted;
}

std::vector<MatchRun> MatchDelegate::RunsAt(const QModelIndex& index) const {
  const OutlineNode* node = OutlineModel::NodeOf(index);
  // An empty std::function would throw if called. Without runs, paint falls back to the base
  // class.
  if (!runsOf_ || !node) return {};
  return QStringRuns(node->Caption(), runsOf_(*node));
}

// The style draws the row without its text, then the text goes in pieces, each in its font and
// colour, elided at the right as the style would.
void MatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  const std::vector<MatchRun> runs = RunsAt(index);
  if (runs.empty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QWidget* widget = item.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // Asked for while the text is still in the option, because the style uses it to work out the
  // layout.
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
  const QString text = item.text;
  item.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  const bool selected = item.state.testFlag(QStyle::State_Selected);
  const QPalette::ColorGroup group =
      !item.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
      : item.state.testFlag(QStyle::State_Active) ? QPalette::Normal
                                                  : QPalette::Inactive;
  const QColor plainColour =
      item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  // On the selected row the highlight is the background: matched characters stay bold only.
  const QColor matchColour =
      item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight);
  QFont bold = item.font;
  bold.setBold(true);
  const QFontMetrics plainMetrics(item.font);
  const QFontMetrics boldMetrics(bold);
  // Qt's common style insets item text by the same amount, which keeps these rows in line with
  // ordinary ones.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect area = textRect.adjusted(margin, 0, -margin, 0);
  const QString ellipsis(QChar(0x2026));
  const int ellipsisWidth = plainMetrics.horizontalAdvance(ellipsis);

  struct Piece {
    QString text;
    bool matched;
  };
  std::vector<Piece> pieces;
  int total = 0;
  int at = 0;
  // "OpenFile" with runs at 0 and 4, each 1 long, becomes O, pen, F and ile.
  for (const MatchRun& run : runs) {
    if (run.start > at) pieces.push_back({text.mid(at, run.start - at), false});
    pieces.push_back({text.mid(run.start, run.length), true});
    at = run.start + run.length;
  }
  if (at < text.size()) pieces.push_back({text.mid(at), false});
  for (const Piece& piece : pieces)
    total += (piece.matched ? boldMetrics : plainMetrics).horizontalAdvance(piece.text);
  const bool elide = total > area.width();
  // right() is the last pixel inside, hence the 1. With left 20, width 100 and an ellipsis of 10,
  // the text must end by 110.
  const int limit = area.right() + 1 - (elide ? ellipsisWidth : 0);

  // The view paints other rows with this painter too, so its font, pen and clip are put back at
  // the end.
  painter->save();
  painter->setClipRect(area);
  int x = area.left();
  for (Piece& piece : pieces) {
    const QFontMetrics& metrics = piece.matched ? boldMetrics : plainMetrics;
    const qsizetype whole = piece.text.size();
    while (elide && !piece.text.isEmpty() && x + metrics.horizontalAdvance(piece.text) > limit)
      piece.text.chop(1);
    painter->setFont(piece.matched ? bold : item.font);
    painter->setPen(piece.matched ? matchColour : plainColour);
    const int width = metrics.horizontalAdvance(piece.text);
    painter->drawText(QRect(x, area.top(), width, area.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
    x += width;
    // A shortened piece marks the cut: later pieces are skipped and the ellipsis goes at x, right
    // behind what was drawn.
    if (piece.text.size() < whole) break;
  }
  if (elide) {
    painter->setFont(item.font);
    painter->setPen(plainColour);
    painter->drawText(QRect(x, area.top(), ellipsisWidth, area.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ellipsis);
  }
  painter->restore();
}

}  // namespace veltrane::ui
