// Resolving a used unit along the window's unit search, whose directory lists are the show's.
#include "browser/UnitFiles.h"
#include "navigator/FVeltrane.h"
#include "platform/SoftAssert.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

std::string TVeltraneForm::FindUsesFile(const OutlineNode* Node) {
  VELTRANE_ASSERT(Node, return {});
  return FUnitSearch.Find(Node->Caption(), {GetLibrarySearchPath, localLibPath, vclPath});
}

}  // namespace veltrane
