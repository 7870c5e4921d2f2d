#include "ui/NavigatorWindow.h"

#include <QFontMetrics>

#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "ui/OutlineImages.h"
#include "ui/PainterCanvas.h"
#include "ui/QtConvert.h"
#include "ui/QtToolkit.h"

namespace veltrane::ui {

namespace {

// The platform's tool bar buttons are this high; the panel holds ten of them.
constexpr int kToolButtonHeight = 22;
// How often the rows found everywhere follow an index that is being built, in milliseconds.
constexpr int kIndexPollInterval = 250;

}  // namespace

NavigatorWindow::NavigatorWindow(TVeltraneForm& form, QWidget* parent)
    : FormWindow(form, parent, Qt::Dialog | Qt::FramelessWindowHint), form_(form) {
  panel2_ = new BevelPanel(this);
  panel1_ = new BevelPanel(panel2_);
  paintArea_ = new PaintArea([this](QPainter& painter) { PaintTitle(painter); }, panel1_);
  staticText1_ = new QLabel(panel1_);
  staticText1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panel3_ = new BevelPanel(panel1_);
  speedButton1_ = new CloseButton(panel3_);
  // Widgets are named after their components, so that tests and tools find them.
  speedButton1_->setObjectName(ToQString(form_.SpeedButton1.Name));
  connect(speedButton1_, &QAbstractButton::clicked, this,
          [this] { Dispatch([this] { form_.SpeedButton1.Click(); }); });

  tree_ = new OutlineTreeView(form_.TreeView, *this, panel2_);
  noMatch_ = new QLabel(tree_->viewport());
  noMatch_->setObjectName(QStringLiteral("NoMatchNote"));
  noMatch_->setTextFormat(Qt::PlainText);
  noMatch_->setWordWrap(true);
  noMatch_->setForegroundRole(QPalette::PlaceholderText);
  noMatch_->setAttribute(Qt::WA_TransparentForMouseEvents);
  noMatch_->hide();
  toolPanel_ = new BevelPanel(panel2_);
  toolPanel_->raise();  // it floats over the tree
  for (TControl* control : form_.TBButtons.Controls()) {
    auto* component = dynamic_cast<TToolButton*>(control);
    if (!component) continue;
    auto* button = new QToolButton(toolPanel_);
    button->setObjectName(ToQString(component->Name));
    button->setAutoRaise(form_.TBButtons.Flat);
    // The tree keeps the keyboard.
    button->setFocusPolicy(Qt::NoFocus);
    if (const TImageList* images = form_.TBButtons.Images)
      button->setIconSize(QSize(images->Width, images->Height));
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this,
            [this, component] { Dispatch([component] { component->Click(); }); });
    buttons_.push_back(button);
    components_.push_back(component);
  }
  indexTimer_ = new QTimer(this);
  indexTimer_->setInterval(kIndexPollInterval);
  connect(indexTimer_, &QTimer::timeout, this,
          [this] { Dispatch([this] { form_.IndexProgress(); }); });
  setFocusProxy(tree_);
  tree_->setFocus();
  tree_->SetRunsOf([this](const OutlineNode& node) { return form_.MatchedRuns(node); });
  // The rows found everywhere are not the tree's, and have a selection of their own.
  tree_->SetRowSelection({[this] {
                            return form_.FindingEverywhere() ? form_.EverywhereSelected()
                                                             : form_.TreeView.Selected();
                          },
                          [this](OutlineNode* node) {
                            if (form_.FindingEverywhere())
                              form_.SelectEverywhereRow(node);
                            else
                              form_.TreeView.SetSelected(node);
                          }});
  form_.OnFindChanged = [this] { ShowFind(); };
  ShowFind();
  Refresh();
}

NavigatorWindow::~NavigatorWindow() {
  // The callback holds this window's address. If the form lives on after the window, a find change
  // would otherwise call into a destroyed object.
  form_.OnFindChanged = nullptr;
}

void NavigatorWindow::ShowFind() {
  if (form_.FindingEverywhere()) {
    const std::vector<EverywhereRows::Row>& rows = form_.EverywhereFound().Rows();
    tree_->ShowOnly(rows.size(), [&rows](std::size_t k) { return rows[k].node; });
  } else if (form_.Finding() && !form_.FindText().empty()) {
    const std::vector<TVeltraneForm::FindRow>& rows = form_.FindRows();
    tree_->ShowOnly(rows.size(), [&rows](std::size_t k) { return rows[k].node; });
  } else {
    tree_->ShowWholeTree();
  }
  // The matched characters follow the find text, which the rows' model knows nothing of: when
  // the same rows stay, nothing else would repaint them.
  tree_->viewport()->update();
  ShowNoMatch();
}

// At the top of the tree, clear of the tool panel that floats over its right side.
void NavigatorWindow::ShowNoMatch() {
  const bool everywhere = form_.FindingEverywhere();
  const std::string& text = everywhere ? form_.EverywhereText() : form_.FindText();
  const bool none =
      form_.Finding() && !text.empty() &&
      (everywhere ? form_.EverywhereFound().Rows().empty() : form_.FindRows().empty());
  if (none) {
    // An index still being built may yet hold a match.
    noMatch_->setText((form_.EverywhereIndexing()
                           ? QStringLiteral("No match yet for \u201C%1\u201D")
                           : QStringLiteral("No match for \u201C%1\u201D"))
                          .arg(ToQString(text)));
    constexpr int kMargin = 8;
    int right = tree_->viewport()->width() - kMargin;
    if (form_.PAToolButtons.Visible)
      right = std::min(
          right,
          tree_->viewport()->mapFrom(panel2_, QPoint(form_.PAToolButtons.Left, 0)).x() - kMargin);
    const int width = std::max(right - kMargin, 0);
    noMatch_->setGeometry(kMargin, kMargin, width, noMatch_->heightForWidth(width));
  }
  noMatch_->setVisible(none);
}

QToolButton* NavigatorWindow::ToolButtonFor(const TToolButton& button) const {
  for (std::size_t k = 0; k < components_.size(); ++k) {
    if (components_[k] == &button) return buttons_[k];
  }
  return nullptr;
}

void NavigatorWindow::PaintTitle(QPainter& painter) {
  PainterCanvas canvas(painter);
  // The canvas wraps the widget's painter and lives only for this paint. Dispatch keeps an
  // exception from the paint handler out of Qt's event loop.
  Dispatch([this, &canvas] { form_.PaintBox.Paint(canvas); });
}

void NavigatorWindow::Refresh() {
  // Centred horizontally; the form sets the height and the top.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const QRect wanted(area.x() + (area.width() - form_.Width) / 2, area.y() + form_.Top,
                       form_.Width, form_.Height);
    if (geometry() != wanted) setGeometry(wanted);
  }
  panel2_->Show(form_.Panel2);
  panel1_->Show(form_.Panel1);
  panel3_->Show(form_.Panel3);
  Place();

  if (form_.Caption != shownCaption_) {
    shownCaption_ = form_.Caption;
    setWindowTitle(ToQString(shownCaption_));
    paintArea_->update();
  }
  const TStaticText& text = form_.StaticText1;
  ShowFont(*staticText1_, text.Font);
  // A long find text keeps its end in view: what was typed last.
  staticText1_->setText(QFontMetrics(staticText1_->font())
                            .elidedText(ToQString(text.Caption), Qt::ElideLeft,
                                        staticText1_->contentsRect().width()));
  ShowTextColour(*staticText1_, text.Font.Color);
  staticText1_->setVisible(text.Visible);
  speedButton1_->setEnabled(form_.SpeedButton1.Enabled);
  speedButton1_->setVisible(form_.SpeedButton1.Visible);

  tree_->ShowSelection();
  ShowToolPanel();
  if (form_.EverywhereIndexing() != indexTimer_->isActive()) {
    if (form_.EverywhereIndexing())
      indexTimer_->start();
    else
      indexTimer_->stop();
  }
}

// The arrangement of the platform's aligned controls: the title bar on top of the tree, the
// close button's panel and the static text at its right end, the paint area in what is left.
void NavigatorWindow::Place() {
  panel2_->setGeometry(0, 0, width(), height());
  const QRect inner2 = panel2_->Inner();
  panel1_->setGeometry(inner2.x(), inner2.y(), inner2.width(), form_.Panel1.Height);
  const QRect inner1 = panel1_->Inner();
  // One past the last inner pixel. With inner x 1 and width 300, a panel of 20 and a text of 80,
  // the panel starts at 281, the text at 201, and the paint area gets 200.
  const int right = inner1.x() + inner1.width();
  const int panel3Width = form_.Panel3.Width;
  const int textWidth = form_.StaticText1.Width;
  panel3_->setGeometry(right - panel3Width, inner1.y(), panel3Width, inner1.height());
  staticText1_->setGeometry(right - panel3Width - textWidth, inner1.y(), textWidth,
                            inner1.height());
  const int paintWidth = std::max(0, inner1.width() - panel3Width - textWidth);
  paintArea_->setGeometry(inner1.x(), inner1.y(), paintWidth, inner1.height());
  form_.PaintBox.Left = inner1.x();
  form_.PaintBox.Top = inner1.y();
  form_.PaintBox.Width = paintWidth;
  form_.PaintBox.Height = inner1.height();
  const TSpeedButton& close = form_.SpeedButton1;
  speedButton1_->setGeometry(close.Left, close.Top, close.Width, close.Height);

  const int treeTop = inner2.y() + form_.Panel1.Height;
  // bottom() is the last pixel row inside, hence the 1: inner y 1, height 400 and a title bar of
  // 20 leave the tree a height of 401 - 21 = 380.
  tree_->setGeometry(inner2.x(), treeTop, inner2.width(), inner2.bottom() + 1 - treeTop);
  form_.TreeView.Width = tree_->width();
  form_.TreeView.Height = tree_->height();
}

void NavigatorWindow::ShowToolPanel() {
  const TPanel& panel = form_.PAToolButtons;
  toolPanel_->Show(panel);
  toolPanel_->setGeometry(panel.Left, panel.Top, panel.Width, panel.Height);
  toolPanel_->setVisible(panel.Visible);
  const QRect inner = toolPanel_->Inner();
  int top = inner.y();
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    QToolButton& button = *buttons_[k];
    const TToolButton& component = *components_[k];
    button.setGeometry(inner.x(), top, inner.width(), kToolButtonHeight);
    // A hidden button takes no room: with the second of three hidden, the third sits 22 below the
    // first.
    if (component.Visible) top += kToolButtonHeight;
    button.setVisible(component.Visible);
    button.setEnabled(component.Enabled);
    const QIcon icon = ImageListIcon(form_.TBButtons.Images, component.ImageIndex);
    // QIcon has no equality operator, so the cache keys are compared; a button whose key is
    // unchanged isn't given its icon again.
    if (icon.cacheKey() != button.icon().cacheKey()) button.setIcon(icon);
    const QString hint = ToQString(component.Hint);
    if (button.toolTip() != hint) button.setToolTip(hint);
  }
}

// Hints stay up for the toolkit's hint hide pause, and only when the tool bar shows hints.
bool NavigatorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && button->parent() == toolPanel_) {
      if (form_.TBButtons.ShowHint && !button->toolTip().isEmpty())
        ShowHint(button, static_cast<QHelpEvent*>(event)->globalPos(), button->toolTip());
      // The event is consumed even when no hint is shown; otherwise Qt would put up its own tool
      // tip.
      return true;
    }
  }
  return FormWindow::eventFilter(watched, event);
}

}  // namespace veltrane::ui
