/*
 * Holds one state for the whole process, built on the first call.
 */
#include "idebuffer/IDEBufferUnit.h"

namespace veltrane {

IDEBufferUnitState& ideBufferUnit() {
  static IDEBufferUnitState state;
  return state;
}

}  // namespace veltrane
