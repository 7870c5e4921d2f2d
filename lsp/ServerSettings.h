#pragma once
// What the client may set in initializationOptions: the parser's eight settings by their value
// names, the VCL source directory, the library search path and the local libraries.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "parser/ParserSettings.h"

namespace veltrane::lsp {

// The add-in's VCL path until one is set: the built-in Delphi 3 candidate, as there is no host
// registry to find another.
inline constexpr const char* kDefaultVclPath = "C:\\Program Files\\Borland\\Delphi 3\\Source";

class ServerSettings final : public ParserSettings {
 public:
  ServerSettings();
  bool IsOn(ParserOption option) const override { return on_[static_cast<int>(option)]; }
  void Set(ParserOption option, bool on) { on_[static_cast<int>(option)] = on; }

  std::string vclPath = kDefaultVclPath;
  std::string libraryPath;     // ";"-separated
  std::string localLibraries;  // LocalLibPath text

 private:
  bool on_[kParserOptionCount];
};

// Takes what options holds over the defaults. A member of the wrong type, or one not known,
// leaves the setting as it was and adds a line to *warnings.
void ReadServerSettings(const nlohmann::json& options, ServerSettings* settings,
                        std::vector<std::string>* warnings);

}  // namespace veltrane::lsp
