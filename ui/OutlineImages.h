#pragma once
// The image list ILStates: its 23 pictures of 16 x 16 drawn in code, so that they stay crisp at
// any size and device pixel ratio.

#include <QIcon>
#include <QPainter>
#include <QRectF>

#include "platform/Components.h"

namespace veltrane::ui {

// Draws image index (0 to 22, parser/OutlineImages.h) scaled into rect; nothing for another index.
void PaintOutlineGlyph(QPainter& painter, const QRectF& rect, int index);

// The image as an icon; a null icon for an index out of range. Selected rows show the same
// picture as others, not a tinted one.
QIcon OutlineIcon(int index);

// The icon at index of a component's image list: the add-in's only image list is ILStates. A
// null icon without a list or for an index past its count.
QIcon ImageListIcon(const TImageList* images, int index);

}  // namespace veltrane::ui
