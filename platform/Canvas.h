#pragma once
// What a paint handler draws with: filled rectangles and text. The Qt windows hand a painter
// behind this; tests record the calls.

#include <string>

#include "platform/Colors.h"

namespace veltrane {

// Left and top inside, right and bottom just outside, as the platform's rectangles are.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: the character height in pixels, as the platform counts it
  bool Bold = false;
  bool Underline = false;
  TColor Color = clWindowText;
  bool operator==(const TFont&) const = default;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  virtual void FillRect(const TRect& rect, TColor color) = 0;
  // Text with its top-left corner at (x, y), on a transparent background.
  virtual void TextOut(int x, int y, const std::string& text, const TFont& font) = 0;
};

}  // namespace veltrane
