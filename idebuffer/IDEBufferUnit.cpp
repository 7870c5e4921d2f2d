/*
 * Keeps one state, built on first use, for the editor buffer operations and reports absent tool
 * services as NotFound.
 */
#include "idebuffer/IDEBufferUnit.h"

namespace veltrane {

IDEBufferUnitState& ideBufferUnit() {
  static IDEBufferUnitState state;
  return state;
}

Result<TIToolServices*> UnitToolServices() {
  TIToolServices* services = ideBufferUnit().toolServices;
  if (!services) return Error{ErrorKind::NotFound, "ToolServices Unavailable !"};
  return services;
}

}  // namespace veltrane
