#include "parser/ParserSettings.h"

#include <cstring>

namespace veltrane {

namespace {

constexpr const char* kNames[kParserOptionCount] = {
    "CBIgnoreForwards",      "CBIgnoreEZInheritance",       "CBSortTheNodes", "CBHideMethodKind",
    "CBHideClassParameters", "CBIncludeRecordsInClassTree", "CBShowScope",    "CBShowMethodsUnder"};

}  // namespace

bool DefaultParserOption(ParserOption option) {
  return option == ParserOption::CBHideMethodKind || option == ParserOption::CBShowMethodsUnder;
}

const char* ParserOptionName(ParserOption option) {
  return kNames[static_cast<int>(option)];
}

bool ParserOptionByName(const char* name, ParserOption& option) {
  for (int k = 0; k < kParserOptionCount; ++k) {
    if (std::strcmp(name, kNames[k]) == 0) {
      option = static_cast<ParserOption>(k);
      return true;
    }
  }
  return false;
}

}  // namespace veltrane
