#pragma once
// Widgets for the platform's controls that Qt has no match for: a panel with its bevels, a
// paint area whose paint handler draws through a canvas, the title bar's close button.

#include <QAbstractButton>
#include <QWidget>
#include <functional>

#include "platform/Components.h"

namespace veltrane::ui {

class BevelPanel final : public QWidget {
 public:
  explicit BevelPanel(QWidget* parent = nullptr);
  // Takes the panel's colour, bevels and border; repaints only on a change.
  void Show(const TPanel& panel);
  // The rectangle inside the bevels and the border, in the panel's coordinates.
  QRect Inner() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor color_ = 0;
  TPanelBevel outer_ = bvNone;
  TPanelBevel inner_ = bvNone;
  int border_ = 0;
};

// Transparent: what its paint handler leaves shows the parent's colour.
class PaintArea final : public QWidget {
 public:
  using Painter = std::function<void(QPainter& painter)>;
  explicit PaintArea(Painter paint, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Painter paint_;
};

// A small raised button showing a cross, as the symbol font draws it on the platform.
class CloseButton final : public QAbstractButton {
 public:
  explicit CloseButton(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Width of a bevel of that kind.
int BevelWidth(TPanelBevel bevel);

}  // namespace veltrane::ui
