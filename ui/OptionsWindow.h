#pragma once
// The options dialog's window: the six pages of check boxes, radio buttons, edits, the combo
// box and the local libraries list, and the buttons below them, bound both ways to a
// TVeltraneOptions.

#include <QTabWidget>
#include <functional>
#include <vector>

#include "settings/FVeltraneOptions.h"
#include "ui/FormWindow.h"
#include "ui/ReportListView.h"

namespace veltrane::ui {

class OptionsWindow final : public FormWindow {
 public:
  OptionsWindow(TVeltraneOptions& form, QWidget* parent);

  void Refresh() override;

  // The widget that shows a control of the form, or none.
  QWidget* WidgetFor(const TControl& control) const;
  QTabWidget& Pages() const { return *pages_; }
  ReportListView& LocalLibs() const { return *localLibs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Binding {
    TControl* control;
    QWidget* widget;
    std::function<void()> show;  // what the kind of control shows beyond the common properties
    bool placed;                 // at the control's bounds; the page control places the pages
  };

  void AddControls(TWinControl& parent, QWidget* widget);
  void AddControl(TControl& control, QWidget* parent);
  void AddPages(TPageControl& pages, QWidget* parent);
  void Bind(TControl& control, QWidget* widget, std::function<void()> show, bool placed = true);
  const TControl* ControlOf(const QWidget* widget) const;
  void Centre();

  TVeltraneOptions& form_;
  std::vector<Binding> bindings_;
  QTabWidget* pages_ = nullptr;
  ReportListView* localLibs_ = nullptr;
  bool showing_ = false;  // what changes in the widgets now is the form's doing
};

}  // namespace veltrane::ui
