#pragma once
// A paint handler's canvas over a QPainter, for the length of one paint event.

#include <QPainter>

#include "platform/Canvas.h"

namespace veltrane::ui {

class PainterCanvas final : public TCanvas {
 public:
  explicit PainterCanvas(QPainter& painter) : painter_(painter) {}
  void FillRect(const TRect& rect, TColor color) override;
  void TextOut(int x, int y, const std::string& text, const TFont& font) override;

 private:
  QPainter& painter_;
};

}  // namespace veltrane::ui
