/*
 * Lays the client's JSON options over settings that the constructor has already filled with
 * defaults. A known name goes to a check of its JSON type or words, and the target is written only
 * when that check passes, so a refused value leaves the earlier one in place. A refusal becomes a
 * line in the warnings, and the loop goes on with the next name.
 */
#include "lsp/ServerSettings.h"

#include <nlohmann/json.hpp>

namespace veltrane::lsp {

namespace {

// A search list given as a text, or as an array of directories.
bool ReadSearchList(const nlohmann::json& value, std::string* list) {
  if (value.is_string()) {
    list->assign(value.get_ref<const std::string&>());
    return true;
  }
  if (!value.is_array()) return false;
  // Joined apart from *list, so that a non-string item found halfway leaves *list untouched.
  // ["C:\A", "C:\B"] gives "C:\A;C:\B", the same form as a list given as text.
  std::string joined;
  for (const nlohmann::json& item : value) {
    if (!item.is_string()) return false;
    if (!joined.empty()) joined += ';';
    joined.append(item.get_ref<const std::string&>());
  }
  list->assign(joined);
  return true;
}

bool ReadText(const nlohmann::json& value, std::string* text) {
  if (!value.is_string()) return false;
  text->assign(value.get_ref<const std::string&>());
  return true;
}

bool ReadPositiveCount(const nlohmann::json& value, std::size_t* count) {
  // Negative numbers are the only integers that are not unsigned.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() == 0) return false;
  *count = value.get<std::size_t>();
  return true;
}

}  // namespace

ServerSettings::ServerSettings() {
  // on_ has no initializer of its own, so its values are indeterminate until this loop has set
  // them.
  for (int k = 0; k < kParserOptionCount; ++k)
    on_[k] = DefaultParserOption(static_cast<ParserOption>(k));
}

void ReadServerSettings(const nlohmann::json& options, ServerSettings* settings,
                        std::vector<std::string>* warnings) {
  if (options.is_null()) return;
  if (!options.is_object()) {
    warnings->push_back("initializationOptions is not an object; the defaults hold");
    return;
  }
  for (const auto& [name, value] : options.items()) {
    bool read = false;
    if (ParserOption option; ParserOptionByName(name, option)) {
      read = value.is_boolean();
      if (read) settings->Set(option, value.get<bool>());
    } else if (name == "vclPath") {
      read = ReadText(value, &settings->vclPath);
    } else if (name == "libraryPath") {
      read = ReadSearchList(value, &settings->libraryPath);
    } else if (name == "localLibraries") {
      read = ReadText(value, &settings->localLibraries);
    } else if (name == "maxDocumentSymbols") {
      read = ReadPositiveCount(value, &settings->maxDocumentSymbols);
      // An integer refused above is 0 or negative: 0 and -3 get this message, while 2.5 and "10"
      // get the wrong-type one below.
      if (!read && value.is_number_integer()) {
        warnings->push_back("setting " + name + " must be at least 1 and is ignored");
        continue;
      }
    } else if (name == "documentSymbols") {
      // A value that is not a string equals neither word, so it ends in the same warning as an
      // unknown word.
      if (value == "declarations" || value == "navigator") {
        settings->documentSymbols = value == "navigator" ? DocumentSymbolTree::kNavigator
                                                         : DocumentSymbolTree::kDeclarations;
        // read is still false in this branch; without the continue an accepted value would be
        // reported as having the wrong type.
        continue;
      }
      warnings->push_back("setting " + name +
                          " must be \"declarations\" or \"navigator\" and is ignored");
      continue;
    } else {
      warnings->push_back("unknown setting " + name + " is ignored");
      continue;
    }
    if (!read) warnings->push_back("setting " + name + " has the wrong type and is ignored");
  }
}

}  // namespace veltrane::lsp
