/*
 * Rounded integer scaling, a banded gradient fill built on it, and the form's paint handler that
 * uses both. FillGradient derives band edges and band colours from MulDivRound, so rounding errors
 * never add up across the bands. PaintBoxPaint asks the toolkit for the colour depth, chooses
 * gradient or flat panel colours, and draws the caption last so that it lies on top.
 */
#include "navigator/TitleBar.h"

#include "navigator/FVeltrane.h"

namespace veltrane {

std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return 0;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t divisor = c;
  std::int64_t quotient = product / divisor;
  const std::int64_t remainder = product % divisor;
  // Round half away from zero: compare twice the remainder with the divisor, by magnitude.
  const std::int64_t twice = remainder < 0 ? -2 * remainder : 2 * remainder;
  const std::int64_t magnitude = divisor < 0 ? -divisor : divisor;
  // The quotient may have been truncated to 0 and lost its sign, so the direction comes from the
  // operands: -1 * 1 / 2 leaves quotient 0 and remainder -1, and becomes -1.
  if (twice >= magnitude) quotient += (product < 0) == (divisor < 0) ? 1 : -1;
  return static_cast<std::int32_t>(quotient);
}

void FillGradient(TCanvas& canvas, const TRect& rect, TColor first, TColor second, int style,
                  int count) {
  // The reversed styles only swap the end colours; the loop below still runs from the left or top
  // edge.
  const TColor from = ColorToRGB(style == gsBottomToTop || style == gsRightToLeft ? second : first);
  const TColor to = ColorToRGB(style == gsBottomToTop || style == gsRightToLeft ? first : second);
  const int r0 = GetRValue(from), g0 = GetGValue(from), b0 = GetBValue(from);
  const int dr = GetRValue(to) - r0, dg = GetGValue(to) - g0, db = GetBValue(to) - b0;
  if (count <= 0) count = 1;
  const bool vertical = style == gsLeftToRight || style == gsRightToLeft;
  const int origin = vertical ? rect.Left : rect.Top;
  const int length = vertical ? rect.Width() : rect.Height();
  for (int i = 0; i < count; ++i) {
    // A band ends where the next one starts, since both edges use the same formula. With length
    // 100 and count 64, band 0 covers 0 to 2 and band 1 covers 2 to 3. When count exceeds length,
    // some bands are empty.
    const int start = origin + MulDivRound(i, length, count);
    const int end = origin + MulDivRound(i + 1, length, count);
    TColor color = from;
    if (count > 1) {
      // Dividing by count - 1 makes the last band reach the end colour exactly; a single band
      // keeps the starting one.
      color = RGB(r0 + MulDivRound(i, dr, count - 1), g0 + MulDivRound(i, dg, count - 1),
                  b0 + MulDivRound(i, db, count - 1));
    }
    const TRect band = vertical ? TRect{start, rect.Top, end, rect.Bottom}
                                : TRect{rect.Left, start, rect.Right, end};
    canvas.FillRect(band, color);
  }
}

namespace {

// Below this many bits per pixel a gradient would band badly; the flat caption colour is used.
constexpr int kGradientColorDepth = 15;
constexpr int kGradientBands = 64;

}  // namespace

void TVeltraneForm::PaintBoxPaint(TObject*) {
  TCanvas* canvas = PaintBox.Canvas();
  if (!canvas) return;
  if (Toolkit().ColorDepth() >= kGradientColorDepth) {
    Panel1.Color = clBtnFace;
    Panel3.Color = clBtnFace;
    FillGradient(*canvas, PaintBox.ClientRect(), clBlue, clBtnFace, gsLeftToRight, kGradientBands);
  } else {
    Panel1.Color = clActiveCaption;
    Panel3.Color = clActiveCaption;
  }
  TFont font = Font;
  font.Color = clWhite;
  canvas->TextOut(4, 0, Caption, font);
}

}  // namespace veltrane
