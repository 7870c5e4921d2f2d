#pragma once
// The eight settings the outline parser consults. The caller of the parser passes whoever holds
// them, and the parser asks at each use.

#include <iterator>
#include <string_view>

namespace veltrane {

enum class ParserOption {
  CBIgnoreForwards,
  CBIgnoreEZInheritance,
  CBSortTheNodes,
  CBHideMethodKind,
  CBHideClassParameters,
  CBIncludeRecordsInClassTree,
  CBShowScope,
  CBShowMethodsUnder,
};

// An option's registry value name and its value until one is stored. The parser owns these; the
// settings store's table (settings/SettingsTable.h) takes them from here.
struct ParserOptionEntry {
  ParserOption option;
  const char* name;
  bool byDefault;
};

// In the order of the enumeration. The method kind is hidden and methods are shown under the
// Procedures and Functions entries; everything else is off.
inline constexpr ParserOptionEntry kParserOptions[] = {
    {ParserOption::CBIgnoreForwards, "CBIgnoreForwards", false},
    {ParserOption::CBIgnoreEZInheritance, "CBIgnoreEZInheritance", false},
    {ParserOption::CBSortTheNodes, "CBSortTheNodes", false},
    {ParserOption::CBHideMethodKind, "CBHideMethodKind", true},
    {ParserOption::CBHideClassParameters, "CBHideClassParameters", false},
    {ParserOption::CBIncludeRecordsInClassTree, "CBIncludeRecordsInClassTree", false},
    {ParserOption::CBShowScope, "CBShowScope", false},
    {ParserOption::CBShowMethodsUnder, "CBShowMethodsUnder", true},
};

inline constexpr int kParserOptionCount = static_cast<int>(std::size(kParserOptions));

constexpr const ParserOptionEntry& ParserOptionOf(ParserOption option) {
  return kParserOptions[static_cast<int>(option)];
}

constexpr bool ParserOptionsInOrder() {
  for (int k = 0; k < kParserOptionCount; ++k) {
    if (static_cast<int>(kParserOptions[k].option) != k) return false;
  }
  return true;
}
static_assert(ParserOptionsInOrder());

constexpr bool DefaultParserOption(ParserOption option) {
  return ParserOptionOf(option).byDefault;
}
constexpr const char* ParserOptionName(ParserOption option) {
  return ParserOptionOf(option).name;
}
// The option of a value name ("CBShowScope"); false when there is none.
bool ParserOptionByName(std::string_view name, ParserOption& option);

class ParserSettings {
 public:
  virtual ~ParserSettings() = default;
  virtual bool IsOn(ParserOption option) const = 0;
};

// Every option at its default, for callers without a settings store.
class DefaultParserSettings final : public ParserSettings {
 public:
  bool IsOn(ParserOption option) const override { return DefaultParserOption(option); }
};

}  // namespace veltrane
