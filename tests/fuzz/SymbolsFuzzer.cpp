// Any bytes, read as a source file and scanned with its include directives resolved to parts of
// the same bytes, must neither crash nor break what holds for every scan; printing the result as
// text and as tags lines must not crash either. (Sorting tags lines, which depends on nothing
// but the lines, is left to its tests: it would slow every run here.)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SourceText.h"
#include "symbols/Lexer.h"
#include "symbols/ScanDeclarations.h"
#include "symbols/SymbolText.h"
#include "symbols/TagsFile.h"

namespace {

using namespace veltrane;
using namespace veltrane::symbols;

// Every include names the text after its own name's first byte, so that includes nest, repeat
// and cycle as the input likes.
class SelfIncludes final : public IncludeResolver {
 public:
  explicit SelfIncludes(std::string_view text) : text_(text) {}
  std::optional<IncludedText> Resolve(std::string_view name, std::string_view) override {
    const std::size_t from = static_cast<unsigned char>(name[0]) % (text_.size() + 1);
    return IncludedText{std::string(name), std::make_shared<const std::string>(text_.substr(from))};
  }

 private:
  std::string_view text_;
};

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      DecodeSourceBytes(std::string_view(reinterpret_cast<const char*>(data), size));

  Lexer lexer(text);
  std::uint32_t last = 0;
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd; t = lexer.Next()) {
    Check(t.offset >= last && t.End() <= text.size() && t.length > 0);
    last = t.End();
  }

  SelfIncludes includes(text);
  const FileSymbols file = ScanDeclarations(text, "fuzz.pas", &includes);
  std::vector<std::string_view> texts;
  std::vector<std::shared_ptr<const std::string>> held;
  for (std::size_t k = 0; k < file.files.size(); ++k) {
    const SourceFile& source = file.files[k];
    Check(k == 0 || (source.includedFrom >= 0 && source.includedFrom < static_cast<int>(k)));
    if (k == 0) {
      texts.push_back(text);
    } else if (source.status == IncludeStatus::kScanned) {
      held.push_back(includes.Resolve(source.path, "")->text);
      texts.push_back(*held.back());
    } else {
      texts.emplace_back();
    }
  }
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& s = file.symbols[k];
    const std::string_view name = file.Name(s);
    Check(!name.empty() && s.file < texts.size());
    const std::string_view source = texts[s.file];
    Check(s.nameOffset + name.size() <= source.size());
    Check(s.start <= s.nameOffset && s.nameOffset + name.size() <= s.end && s.end <= source.size());
    Check(file.Text(s.heading).find_first_of("\r\n") == std::string_view::npos);
    Check(s.parent < static_cast<std::int32_t>(k));
    if (s.parent >= 0 && file.symbols[s.parent].file == s.file) {
      const Symbol& p = file.symbols[s.parent];
      Check(p.start <= s.start && s.end <= p.end);
    }
  }

  std::string out;
  AppendSymbolLines(file, out);
  std::string tags;
  AppendTagLines(file, texts, tags);
  return 0;
}
