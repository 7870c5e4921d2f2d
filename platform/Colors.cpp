/*
 * Asks the toolkit on every call for references; keeps no result.
 */
#include "platform/Colors.h"

#include "platform/ToolkitServices.h"

namespace veltrane {

TColor ColorToRGB(TColor color) {
  return IsSystemColor(color) ? Toolkit().SystemColor(color) : color;
}

}  // namespace veltrane
