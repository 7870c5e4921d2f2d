// Inert includes: which texts count as declaring nothing and changing nothing, and that giving
// them as empty changes no unit's index records over the Free Pascal and Lazarus sources.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Parallel.h"
#include "symbols/IndexIncludes.h"
#include "symbols/IndexSources.h"
#include "symbols/IndexTexts.h"
#include "symbols/IndexedUnit.h"
#include "symbols/ScanDeclarations.h"
#include "testing/FpcCorpus.h"

namespace veltrane::symbols {
namespace {

TEST(IndexIncludes, inertIncludes_holdOnlyCommentsAndClosedConditionals) {
  struct Case {
    const char* text;
    bool inert;
  };
  const Case cases[] = {
      {"", true},
      {"{ settings }\n{$mode objfpc}{$H+}\n// more\n(* and *)\n", true},
      {"{$IFDEF WIN32}{$DEFINE X}{$ELSE}{$DEFINE Y}{$ENDIF}\n{$IF FPC_FULLVERSION>30000}{$IFEND}",
       true},
      {"{$IFDEF A}\n", false},  // closed in the includer
      {"{$ENDIF}\n", false},    // closes the includer's
      {"{$ELSE}\n", false},
      {"{$I other.inc}\n", false},  // whatever that one holds
      {"{$DEFINE A}\ntype T = Integer;\n", false},
      {"{ unterminated\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInertInclude(c.text), c.inert) << c.text;
}

// Each unit indexed with its inert includes given as empty and as read: the same records.
TEST(IndexIncludes, corpus_inertIncludesGivenAsEmptyChangeNoRecord) {
  const IndexSources sources = ListIndexSources({{corpus::kRoot, corpus::kLazarusRoot}, {}, {}});
  ASSERT_GT(sources.units.size(), 5000u);
  const IncludeCatalog catalog(sources.includes);
  IndexTexts texts(std::make_shared<const Buffers>());
  std::mutex mutex;
  std::vector<std::string> differing;
  std::atomic<std::size_t> compared{0};
  ParallelFor(sources.units.size(), CoreCount(), [&](std::size_t k) {
    const IndexedSource& source = sources.units[k];
    const Result<StampedText> text = texts.Read(source.path);
    if (!text) return;
    IndexedUnit made[2];
    for (const bool whole : {false, true}) {
      IndexIncludes includes(catalog, texts, IncludeShortcuts{!whole, false});
      made[whole] =
          MakeIndexedUnit(ScanDeclarations(*text->text, source.path, &includes), source, {});
    }
    const IndexedUnit& a = made[0];
    const IndexedUnit& b = made[1];
    bool same = a.files == b.files && a.declarations.size() == b.declarations.size();
    for (std::size_t d = 0; same && d < a.declarations.size(); ++d) {
      const IndexedDeclaration& x = a.declarations[d];
      const IndexedDeclaration& y = b.declarations[d];
      same = x.line == y.line && x.column == y.column && x.file == y.file && x.kind == y.kind &&
             x.section == y.section && a.Name(x) == b.Name(y) && a.Heading(x) == b.Heading(y) &&
             a.Container(x) == b.Container(y);
    }
    ++compared;
    if (!same) {
      std::lock_guard lock(mutex);
      differing.push_back(source.path);
    }
  });
  EXPECT_GT(compared.load(), 5000u);
  EXPECT_EQ(differing, std::vector<std::string>{});
}

}  // namespace
}  // namespace veltrane::symbols
