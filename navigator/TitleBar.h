#pragma once
// The navigator's own title bar: a colour gradient behind the caption.

#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace veltrane {

// The red, green and blue components of a colour: its low, middle and high byte.
constexpr int GetRValue(TColor color) {
  return static_cast<int>(color & 0xFF);
}
constexpr int GetGValue(TColor color) {
  return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int GetBValue(TColor color) {
  return static_cast<int>((color >> 16) & 0xFF);
}
// Each component taken modulo 256.
constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
         (static_cast<TColor>(b & 0xFF) << 16);
}

// a * b / c in 64 bits, rounded to the nearest integer, halves away from zero; 0 for c = 0.
std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c);

// Styles of FillGradient: bands stacked top to bottom or side by side left to right, the
// colours running from the first to the second or back.
enum TGradientStyle : int {
  gsTopToBottom = 0,
  gsBottomToTop = 1,
  gsLeftToRight = 2,
  gsRightToLeft = 3,
};

// Fills rect with count bands of solid colour (a count of 0 counts as 1); the last band ends at
// the far edge in exactly the end colour.
void FillGradient(TCanvas& canvas, const TRect& rect, TColor first, TColor second, int style,
                  int count);

}  // namespace veltrane
