#pragma once
// The About box's window: title, version and credits at the left, the legend of the navigator's
// icons at the right, bound to a TAboutVeltraneBox.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <utility>
#include <vector>

#include "expert/AboutVeltrane.h"
#include "ui/Controls.h"
#include "ui/FormWindow.h"

namespace veltrane::ui {

class AboutWindow final : public FormWindow {
 public:
  AboutWindow(TAboutVeltraneBox& form, QWidget* parent);

  void Refresh() override;

  QPushButton* ButtonFor(const TButton& button) const;
  QTableWidget* ListFor(const TListView& list) const;

 private:
  QLabel* AddLabel(TLabel& label, QWidget* parent, const QRect& place);
  QPushButton* AddButton(TButton& button, QWidget* parent, const QRect& place);
  void AddLegend(TPanel& panel, TLabel& heading, TListView& list, const QRect& place);

  TAboutVeltraneBox& form_;
  std::vector<std::pair<TLabel*, QLabel*>> labels_;
  std::vector<std::pair<TButton*, QPushButton*>> buttons_;
  std::vector<std::pair<TListView*, QTableWidget*>> lists_;
  std::vector<std::pair<TPanel*, BevelPanel*>> panels_;
};

}  // namespace veltrane::ui
