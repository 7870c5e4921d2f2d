#pragma once
// The navigator's window: a frameless modal pop-up with the title bar, the tree and the floating
// tool panel, bound to a TVeltraneForm.

#include <QLabel>
#include <QToolButton>
#include <vector>

#include "navigator/FVeltrane.h"
#include "ui/Controls.h"
#include "ui/FormWindow.h"
#include "ui/OutlineTreeView.h"

class QTimer;

namespace veltrane::ui {

class NavigatorWindow final : public FormWindow {
 public:
  NavigatorWindow(TVeltraneForm& form, QWidget* parent);
  ~NavigatorWindow() override;

  void Refresh() override;

  OutlineTreeView& Tree() const { return *tree_; }
  PaintArea& TitlePaintArea() const { return *paintArea_; }
  BevelPanel& TitleBar() const { return *panel1_; }
  // The tool panel's buttons, top to bottom.
  const std::vector<QToolButton*>& ToolButtons() const { return buttons_; }
  QToolButton* ToolButtonFor(const TToolButton& button) const;
  QWidget& ToolPanel() const { return *toolPanel_; }
  // Over the tree while the find text matches nothing.
  QLabel& NoMatchNote() const { return *noMatch_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintTitle(QPainter& painter);
  // While finding everywhere, the rows found there; while finding with a text, the tree shows
  // the rows found; else the whole tree.
  void ShowFind();
  void ShowNoMatch();
  void Place();
  void ShowToolPanel();

  TVeltraneForm& form_;
  BevelPanel* panel2_;
  BevelPanel* panel1_;
  PaintArea* paintArea_;
  QLabel* staticText1_;
  BevelPanel* panel3_;
  CloseButton* speedButton1_;
  OutlineTreeView* tree_;
  QLabel* noMatch_;
  QTimer* indexTimer_;  // runs while the rows found everywhere come from an index being built
  BevelPanel* toolPanel_;
  std::vector<QToolButton*> buttons_;
  std::vector<TToolButton*> components_;
  std::string shownCaption_;
};

}  // namespace veltrane::ui
