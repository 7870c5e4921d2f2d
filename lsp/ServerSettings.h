#pragma once
// What the client may set in initializationOptions: the parser's eight settings by their value
// names, the VCL source directory, the library search path, the local libraries and the most
// document symbols an answer holds and which tree they come from.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "parser/ParserSettings.h"

namespace veltrane::lsp {

// The add-in's VCL path until one is set: the built-in Delphi 3 candidate, as there is no host
// registry to find another.
inline constexpr const char* kDefaultVclPath = "C:\\Program Files\\Borland\\Delphi 3\\Source";

// Enough for any unit a person wrote; a generated one of millions of routines would otherwise
// be answered with hundreds of megabytes that no editor can show.
inline constexpr std::size_t kDefaultMaxDocumentSymbols = 50000;

// Document symbols from the declarations as the text nests them, or the navigator's own outline.
enum class DocumentSymbolTree { kDeclarations, kNavigator };

class ServerSettings final : public ParserSettings {
 public:
  ServerSettings();
  bool IsOn(ParserOption option) const override { return on_[static_cast<int>(option)]; }
  void Set(ParserOption option, bool on) { on_[static_cast<int>(option)] = on; }

  std::string vclPath = kDefaultVclPath;
  std::string libraryPath;                                      // ";"-separated
  std::string localLibraries;                                   // LocalLibPath text
  std::size_t maxDocumentSymbols = kDefaultMaxDocumentSymbols;  // at least 1
  DocumentSymbolTree documentSymbols = DocumentSymbolTree::kDeclarations;

 private:
  bool on_[kParserOptionCount];
};

// Takes what options holds over the defaults. A member of the wrong type, or one not known,
// leaves the setting as it was and adds a line to *warnings.
void ReadServerSettings(const nlohmann::json& options, ServerSettings* settings,
                        std::vector<std::string>* warnings);

}  // namespace veltrane::lsp
