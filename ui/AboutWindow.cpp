/*
 * Builds the About box once, at fixed pixel positions, and afterwards copies the state of the
 * form's components into the widgets. Each Add helper makes a widget and records it beside its
 * component in a vector of pairs; Refresh walks those vectors, so a widget missing from them keeps
 * its first look. A click goes through Dispatch to the component's own Click, and Dispatch then
 * calls Refresh to show what the handler changed. The pairs hold plain pointers into the form,
 * which must outlive the window.
 */
#include "ui/AboutWindow.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

#include "parser/OutlineImages.h"
#include "ui/OutlineImages.h"
#include "ui/QtConvert.h"

namespace veltrane::ui {

namespace {

constexpr int kHalf = 249;  // the left half's width
constexpr int kLegendRowHeight = 17;

// A legend row: the icon and its caption with small margins, so that the captions fit the narrow
// lists.
class LegendDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The base class isn't called, so no selection or focus is drawn. A cell without an icon gives
    // a null QIcon, which paints nothing.
    const QRect cell = option.rect;
    const QSize icon = option.decorationSize;
    const QIcon picture = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    picture.paint(
        painter, QRect(QPoint(cell.x() + 2, cell.y() + (cell.height() - icon.height()) / 2), icon));
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    // The caption starts 5 pixels past the icon's width: 2 for the margin left of the icon and 3
    // between the two. A 16 pixel icon puts it at x + 21.
    painter->drawText(cell.adjusted(icon.width() + 5, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data().toString());
  }
};

QFrame* Line(QWidget* parent, QFrame::Shape shape, const QRect& place) {
  auto* line = new QFrame(parent);
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(place);
  return line;
}

}  // namespace

AboutWindow::AboutWindow(TAboutVeltraneBox& form, QWidget* parent)
    : FormWindow(form, parent, FixedDialogFlags()), form_(form) {
  setFixedSize(form.ClientWidth, form.ClientHeight);

  auto* left = new BevelPanel(this);
  left->setGeometry(0, 0, kHalf, height());
  panels_.emplace_back(&form_.Panel1, left);
  AddLabel(form_.Label1, left, {0, 6, kHalf, 38});
  Line(left, QFrame::HLine, {kHalf / 2 - 50, 46, 100, 2});
  AddLabel(form_.Label2, left, {0, 52, kHalf, 16});
  AddLabel(form_.Label3, left, {0, 76, kHalf, 15});
  AddLabel(form_.Label4, left, {0, 91, kHalf, 15});
  AddLabel(form_.Label5, left, {0, 112, kHalf, 62});
  const int buttonWidth = 72;
  const int gap = 8;
  // What three buttons and two gaps leave is split evenly: 249 - 216 - 16 = 17, halved to 8, so
  // the buttons start at 8, 88 and 168.
  const int buttonsLeft = (kHalf - 3 * buttonWidth - 2 * gap) / 2;
  AddButton(form_.Button3, left, {buttonsLeft, 184, buttonWidth, 25});
  AddButton(form_.Button1, left, {buttonsLeft + buttonWidth + gap, 184, buttonWidth, 25});
  QPushButton* help =
      AddButton(form_.BBHelp, left, {buttonsLeft + 2 * (buttonWidth + gap), 184, buttonWidth, 25});
  help->setIcon(OutlineIcon(kImageAbout));

  Line(this, QFrame::VLine, {kHalf, 6, 2, height() - 12});
  AddLegend(form_.Panel2, form_.Label6, form_.ListView1, {kHalf + 5, 6, 108, 206});
  AddLegend(form_.Panel3, form_.Label7, form_.ListView2, {kHalf + 116, 6, 104, 93});
  AddLegend(form_.Panel4, form_.Label8, form_.ListView3, {kHalf + 116, 103, 104, 109});

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  // The first Refresh comes last, once the pairs are registered; until then the widgets have no
  // text.
  Refresh();
}

QLabel* AboutWindow::AddLabel(TLabel& label, QWidget* parent, const QRect& place) {
  auto* widget = new QLabel(parent);
  widget->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  widget->setGeometry(place);
  labels_.emplace_back(&label, widget);
  return widget;
}

QPushButton* AboutWindow::AddButton(TButton& button, QWidget* parent, const QRect& place) {
  auto* widget = new QPushButton(parent);
  widget->setObjectName(ToQString(button.Name));
  widget->setGeometry(place);
  widget->setDefault(button.Default);
  // Enter clicks the default button until another one takes the focus.
  if (button.Default) widget->setFocus();
  // The lambda refers to the form's component, not to the widget. Calling Click without Dispatch
  // would let a handler's exception into Qt and leave the window showing the old state.
  connect(widget, &QPushButton::clicked, this,
          [this, &button] { Dispatch([&button] { button.Click(); }); });
  buttons_.emplace_back(&button, widget);
  return widget;
}

// A disabled panel takes no input, but what it holds is drawn as usual, as on the platform.
void AboutWindow::AddLegend(TPanel& panel, TLabel& heading, TListView& list, const QRect& place) {
  auto* frame = new BevelPanel(this);
  frame->setGeometry(place);
  panels_.emplace_back(&panel, frame);
  QLabel* title = AddLabel(heading, frame, {4, 3, place.width() - 8, 15});
  title->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* table = new QTableWidget(static_cast<int>(list.Items.size()), 1, frame);
  // The height is set once, from the items present now: 5 items give 5 * 17 + 2 = 87 pixels. Both
  // scroll bars are off, so the rows have to fit in it.
  table->setGeometry(2, 20, place.width() - 4,
                     static_cast<int>(list.Items.size()) * kLegendRowHeight + 2);
  // setItemDelegate takes no ownership; the table, as parent, deletes the delegate.
  table->setItemDelegate(new LegendDelegate(table));
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(kLegendRowHeight);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (list.SmallImages)
    table->setIconSize(QSize(list.SmallImages->Width, list.SmallImages->Height));
  lists_.emplace_back(&list, table);
}

// Compares addresses, so a copy of a button matches nothing; null when the button isn't in this
// window.
QPushButton* AboutWindow::ButtonFor(const TButton& button) const {
  for (const auto& [component, widget] : buttons_) {
    if (component == &button) return widget;
  }
  return nullptr;
}

QTableWidget* AboutWindow::ListFor(const TListView& list) const {
  for (const auto& [component, widget] : lists_) {
    if (component == &list) return widget;
  }
  return nullptr;
}

void AboutWindow::Refresh() {
  setWindowTitle(ToQString(form_.Caption));
  for (const auto& [component, panel] : panels_) {
    panel->Show(*component);
    // Disabling the panel widget would grey everything it holds. Letting the mouse pass through
    // blocks clicks on the panel and its children and leaves their look alone.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents, !component->Enabled);
  }
  for (const auto& [component, label] : labels_) {
    label->setText(ToQMultiLine(component->Caption));
    ShowFont(*label, component->Font);
    ShowTextColour(*label, component->Font.Color);
    label->setVisible(component->Visible);
  }
  for (const auto& [component, button] : buttons_) {
    button->setText(ToQString(component->Caption));
    ShowFont(*button, component->Font);
    button->setEnabled(component->Enabled);
    button->setVisible(component->Visible);
  }
  for (const auto& [component, table] : lists_) {
    table->setShowGrid(component->GridLines);
    table->horizontalHeader()->setVisible(component->ShowColumnHeaders);
    table->setRowCount(static_cast<int>(component->Items.size()));
    for (std::size_t row = 0; row < component->Items.size(); ++row) {
      const TListItem& item = component->Items[row];
      // A new row has no cell yet. It is made once, then owned by the table and reused by later
      // refreshes. Its only flag is enabled, so it is drawn in normal colours but can't be
      // selected or edited.
      QTableWidgetItem* cell = table->item(static_cast<int>(row), 0);
      if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        table->setItem(static_cast<int>(row), 0, cell);
      }
      cell->setText(ToQString(item.Caption));
      cell->setIcon(ImageListIcon(component->SmallImages, item.ImageIndex));
    }
  }
}

}  // namespace veltrane::ui
