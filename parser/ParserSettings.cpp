/*
 * Turns a stored value name into its option by exact, case-sensitive comparison.
 */
#include "parser/ParserSettings.h"

namespace veltrane {

bool ParserOptionByName(std::string_view name, ParserOption& option) {
  for (const ParserOptionEntry& entry : kParserOptions) {
    if (name == entry.name) {
      option = entry.option;
      return true;
    }
  }
  // On failure the caller's option keeps its old value.
  return false;
}

}  // namespace veltrane
