/*
 * Builds a window of Qt widgets from a form's component tree and keeps the two in step. The
 * constructor walks the controls recursively, creates a widget for each type it knows and records
 * the pair as a binding with a function that shows the component's state. User input travels from
 * a widget's signal through Dispatch into the component, and Dispatch then calls Refresh, which
 * runs the bindings in the order they were made. The components thus hold the state and the
 * widgets mirror it, so the form must outlive the window.
 */
#include "ui/OptionsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QWindow>
#include <cstdio>

#include "parser/OutlineImages.h"
#include "ui/Controls.h"
#include "ui/OutlineImages.h"
#include "ui/QtConvert.h"
#include "ui/QtToolkit.h"

namespace veltrane::ui {

namespace {

// An edit's colour is its background, disabled too: a disabled path edit is greyed by its
// colour, as on the platform.
void ShowBackground(QWidget& widget, TColor color) {
  const QColor shown = ToQColor(color);
  QPalette colours = widget.palette();
  if (colours.color(QPalette::Active, QPalette::Base) == shown &&
      colours.color(QPalette::Disabled, QPalette::Base) == shown)
    return;
  // All covers the active, inactive and disabled groups, so the colour stays the same when the
  // edit loses focus or is disabled.
  colours.setColor(QPalette::All, QPalette::Base, shown);
  widget.setPalette(colours);
}

void ShowText(QLineEdit& widget, const std::string& text) {
  // setText does not emit textEdited, the signal AddControl listens to, so text shown from the
  // form does not come back as typing.
  const QString shown = ToQString(text);
  // Setting the same text again would move the cursor to the end while the user types.
  if (widget.text() != shown) widget.setText(shown);
}

// Checks a radio button without Qt's exclusivity, which refuses to uncheck the checked one:
// the form's radio buttons keep their groups themselves.
void ShowChecked(QRadioButton& widget, bool checked) {
  if (widget.isChecked() == checked) return;
  widget.setAutoExclusive(false);
  // This emits toggled but not clicked, so no handler of the form runs.
  widget.setChecked(checked);
  widget.setAutoExclusive(true);
}

}  // namespace

// The order matters: the size is fixed before Centre measures it, and the bindings exist before
// WidgetFor searches them and Refresh gives the widgets their places and contents.
OptionsWindow::OptionsWindow(TVeltraneOptions& form, QWidget* parent)
    : FormWindow(form, parent, FixedDialogFlags()), form_(form) {
  setFixedSize(form.ClientWidth, form.ClientHeight);
  AddControls(form_, this);
  // Set once here, because a button's binding refreshes its caption and font but not its icon.
  if (auto* help = qobject_cast<QPushButton*>(WidgetFor(form_.BBHelp)))
    help->setIcon(OutlineIcon(kImageAbout));
  Centre();
  Refresh();
}

// The whole window, its frame too once the frame is known; a move places the frame.
void OptionsWindow::Centre() {
  if (form_.Position != poScreenCenter) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QRect whole = QRect(QPoint(), size()).marginsAdded(frame);
  // The outer rectangle starts left of and above the client area, hence the added topLeft. With a
  // 400 by 300 client area, margins of 8 and a top margin of 30, it is 416 by 338 at (-8, -30)
  // with its centre at (199, 138). On a 1920 by 1080 screen at the origin the centre is (959,
  // 539), so the frame moves to (752, 371).
  move(screen->geometry().center() - whole.center() + whole.topLeft());
}

// In the constructor there is no native window yet and the margins count as zero; centring again
// here can take the frame into account.
void OptionsWindow::showEvent(QShowEvent* event) {
  FormWindow::showEvent(event);
  Centre();
}

void OptionsWindow::AddControls(TWinControl& parent, QWidget* widget) {
  for (TControl* control : parent.Controls()) AddControl(*control, widget);
}

// An empty show function is allowed. With placed false, Refresh leaves position and visibility
// alone, as a tab page needs, whose tab widget manages both.
void OptionsWindow::Bind(TControl& control, QWidget* widget, std::function<void()> show,
                         bool placed) {
  widget->setObjectName(ToQString(control.Name));
  widget->installEventFilter(this);
  bindings_.push_back({&control, widget, std::move(show), placed});
}

// The first cast that fits decides, so a type derived from another one tested here must come
// before it. A control of an unknown type is reported and gets no binding, so WidgetFor returns
// null for it.
void OptionsWindow::AddControl(TControl& control, QWidget* parent) {
  if (auto* pages = dynamic_cast<TPageControl*>(&control)) {
    AddPages(*pages, parent);
  } else if (auto* panel = dynamic_cast<TPanel*>(&control)) {
    auto* widget = new BevelPanel(parent);
    Bind(control, widget, [panel, widget] { widget->Show(*panel); });
    AddControls(*panel, widget);
  } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
    auto* widget = new QLabel(parent);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setTextFormat(Qt::PlainText);
    Bind(control, widget, [label, widget] {
      widget->setText(ToQMultiLine(label->Caption));
      widget->setWordWrap(label->WordWrap);
      ShowFont(*widget, label->Font);
      ShowTextColour(*widget, label->Font.Color);
    });
  } else if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
    auto* widget = new QCheckBox(parent);
    connect(widget, &QCheckBox::clicked, this, [this, check](bool checked) {
      Dispatch([check, checked] { check->SetChecked(checked); });
    });
    Bind(control, widget, [check, widget] {
      widget->setText(ToQString(check->Caption));
      // If the component did not take the click's state, the refresh after the handler puts the
      // box back. setChecked does not emit clicked, so this starts no new handler.
      if (widget->isChecked() != check->Checked()) widget->setChecked(check->Checked());
    });
  } else if (auto* radio = dynamic_cast<TRadioButton*>(&control)) {
    auto* widget = new QRadioButton(parent);
    // A click, or an arrow key that moves to the button.
    connect(widget, &QRadioButton::clicked, this,
            [this, radio] { Dispatch([radio] { radio->Click(); }); });
    Bind(control, widget, [radio, widget] {
      widget->setText(ToQString(radio->Caption));
      ShowChecked(*widget, radio->Checked());
    });
  } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    auto* widget = new QLineEdit(parent);
    connect(widget, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
      Dispatch([edit, typed = text.toStdString()] { edit->SetText(typed); });
    });
    Bind(control, widget, [edit, widget] {
      ShowText(*widget, edit->Text());
      ShowBackground(*widget, edit->Color);
    });
  } else if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
    auto* widget = new QComboBox(parent);
    connect(widget, &QComboBox::activated, this,
            [this, combo](int index) { Dispatch([combo, index] { combo->ItemIndex = index; }); });
    Bind(control, widget, [combo, widget] {
      QStringList items;
      for (const std::string& item : combo->Items) items << ToQString(item);
      QStringList shown;
      for (int k = 0; k < widget->count(); ++k) shown << widget->itemText(k);
      // Refilling loses the current index: clear resets it, and adding to an empty box selects the
      // first item. So the list is rebuilt only when it differs, and the index is set afterwards.
      if (shown != items) {
        widget->clear();
        widget->addItems(items);
      }
      widget->setMaxVisibleItems(combo->DropDownCount);
      if (widget->currentIndex() != combo->ItemIndex) widget->setCurrentIndex(combo->ItemIndex);
    });
  } else if (auto* list = dynamic_cast<TListView*>(&control)) {
    auto* widget = new ReportListView(*list, *this, parent);
    if (list == &form_.LVLocalLibs) localLibs_ = widget;
    // The rows lie on the viewport, which gets the mouse and so the hint's event.
    widget->viewport()->installEventFilter(this);
    Bind(control, widget, [widget] { widget->Show(); });
  } else if (auto* button = dynamic_cast<TButton*>(&control)) {
    auto* widget = new QPushButton(parent);
    // Enter clicks only a button that is the form's default, not any focused one.
    widget->setAutoDefault(false);
    widget->setDefault(button->Default);
    connect(widget, &QPushButton::clicked, this,
            [this, button] { Dispatch([button] { button->Click(); }); });
    Bind(control, widget, [button, widget] {
      widget->setText(ToQString(button->Caption));
      ShowFont(*widget, button->Font);
    });
  } else {
    std::fprintf(stderr, "Veltrane: no widget for the control %s\n", control.Name.c_str());
  }
}

void OptionsWindow::AddPages(TPageControl& pages, QWidget* parent) {
  auto* widget = new QTabWidget(parent);
  widget->tabBar()->setAttribute(Qt::WA_Hover, pages.HotTrack);
  for (TTabSheet* sheet : pages.Pages) {
    // Created without a parent; addTab hands the page to the tab widget.
    auto* page = new QWidget;
    widget->addTab(page, ToQString(sheet->Caption));
    Bind(*sheet, page, {}, false);
    AddControls(*sheet, page);
  }
  // Connected after the pages are added, since the first addTab already changes the current index.
  // Unlike clicked, currentChanged also fires for changes made by code, so showing_ keeps a
  // refresh from dispatching again.
  connect(widget, &QTabWidget::currentChanged, this, [this, &pages](int index) {
    if (!showing_) Dispatch([&pages, index] { pages.ActivePageIndex = index; });
  });
  Bind(pages, widget, [&pages, widget] {
    // Tab k stands for Pages[k], so the form must keep the number and order of its pages while the
    // window exists.
    for (int k = 0; k < widget->count(); ++k) {
      const QString caption = ToQString(pages.Pages[static_cast<std::size_t>(k)]->Caption);
      if (widget->tabText(k) != caption) widget->setTabText(k, caption);
    }
    if (widget->currentIndex() != pages.ActivePageIndex)
      widget->setCurrentIndex(pages.ActivePageIndex);
  });
  pages_ = widget;
}

void OptionsWindow::Refresh() {
  showing_ = true;
  setWindowTitle(ToQString(form_.Caption));
  for (const Binding& binding : bindings_) {
    const TControl& control = *binding.control;
    QWidget& widget = *binding.widget;
    if (binding.placed) {
      const QRect place(control.Left, control.Top, control.Width, control.Height);
      if (widget.geometry() != place) widget.setGeometry(place);
      // isHidden tells the widget's own state. isVisible would also be false for a shown control
      // on a page that is not in front.
      if (widget.isHidden() == control.Visible) widget.setVisible(control.Visible);
    }
    // isEnabled also reflects the parents. A panel is bound before its children, so its own change
    // has already reached them when they are compared.
    if (widget.isEnabled() != control.Enabled) widget.setEnabled(control.Enabled);
    const QString hint = ToQMultiLine(control.Hint);
    if (widget.toolTip() != hint) widget.setToolTip(hint);
    if (binding.show) binding.show();
  }
  showing_ = false;
}

QWidget* OptionsWindow::WidgetFor(const TControl& control) const {
  for (const Binding& binding : bindings_) {
    if (binding.control == &control) return binding.widget;
  }
  return nullptr;
}

// Climbs from the widget to its nearest bound ancestor, so an inner part of a compound widget
// yields that widget's control; null when the climb reaches the window.
const TControl* OptionsWindow::ControlOf(const QWidget* widget) const {
  for (; widget && widget != this; widget = widget->parentWidget()) {
    for (const Binding& binding : bindings_) {
      if (binding.widget == widget) return binding.control;
    }
  }
  return nullptr;
}

// Hints stay up for the toolkit's hint hide pause, and only in a form that shows hints.
bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The hint is set on the list and not on its viewport, so the list has to stand in for it.
    if (localLibs_ && widget == localLibs_->viewport()) widget = localLibs_;
    if (widget && ControlOf(widget)) {
      if (form_.ShowHint && !widget->toolTip().isEmpty())
        ShowHint(widget, static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip());
      // Consumed even when no hint is shown, which keeps Qt from putting up its own tool tip.
      return true;
    }
  }
  return FormWindow::eventFilter(watched, event);
}

}  // namespace veltrane::ui
