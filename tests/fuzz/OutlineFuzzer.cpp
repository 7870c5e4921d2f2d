// Any bytes, read as a source file and outlined under any combination of the parser's settings,
// must neither crash nor break what holds for every outline.

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/OutlineText.h"
#include "parser/ParserSettings.h"
#include "parser/UVeltraneParser.h"
#include "parser/UsesClause.h"
#include "platform/CommaText.h"
#include "platform/SourceText.h"

namespace {

using namespace veltrane;

class SettingBits final : public ParserSettings {
 public:
  explicit SettingBits(unsigned bits) : bits_(bits) {}
  bool IsOn(ParserOption option) const override { return (bits_ >> static_cast<int>(option)) & 1; }

 private:
  unsigned bits_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const SettingBits settings(data[0]);  // the first byte chooses the settings
  const std::string text =
      DecodeSourceBytes(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!IsValidUtf8(text)) __builtin_trap();
  const LineList lines = SplitLines(text);

  OutlineTree tree;
  CollectList collect;
  ParseLines(lines, nullptr, tree, settings, &collect);
  std::string out;
  AppendOutlineText(tree, out);
  for (std::size_t k = 1; k < collect.size(); ++k)
    if (collect[k]->Data() <= collect[k - 1]->Data()) __builtin_trap();

  (void)StripComments(text);
  const auto items = ReadCommaText(text);
  if (ReadCommaText(WriteCommaText(items)) != items) __builtin_trap();
  return 0;
}
