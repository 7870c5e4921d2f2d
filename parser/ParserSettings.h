#pragma once
// The eight settings the outline parser consults. The caller of the parser passes whoever holds
// them, and the parser asks at each use.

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

inline constexpr int kParserOptionCount = 8;

class ParserSettings {
 public:
  virtual ~ParserSettings() = default;
  virtual bool IsOn(ParserOption option) const = 0;
};

// The value a setting has until it is stored: the method kind is hidden and methods are shown
// under the Procedures and Functions entries; everything else is off.
bool DefaultParserOption(ParserOption option);

// The value name of a setting ("CBShowScope"), and the setting of a value name.
const char* ParserOptionName(ParserOption option);
bool ParserOptionByName(const char* name, ParserOption& option);

// Every option at its default, for callers without a settings store.
class DefaultParserSettings final : public ParserSettings {
 public:
  bool IsOn(ParserOption option) const override { return DefaultParserOption(option); }
};

}  // namespace veltrane
