#pragma once
// The eight settings the outline parser consults, read at each use from whoever holds them.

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

// Who answers the parser's questions; none means the defaults. The holder outlives its use.
void SetParserSettings(const ParserSettings* settings);
bool ParserOptionOn(ParserOption option);

}  // namespace veltrane
