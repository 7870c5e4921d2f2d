// Every name of a sample of Free Pascal units resolved over the whole tree: nothing crashes,
// and whatever a name resolves to is a real declaration of that name. The share resolved and
// the names most often found nowhere are printed, as a measure, not a check.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/AsciiText.h"
#include "symbols/ScopeResolver.h"
#include "symbols/SymbolText.h"
#include "symbols/Words.h"
#include "testing/DiskUnits.h"
#include "testing/FpcCorpus.h"

namespace veltrane::symbols {
namespace {

// The module a unit name denotes is named with dots: "sysutils" is a part of "System.SysUtils".
bool NamesPartOf(std::string_view part, std::string_view dotted) {
  std::size_t from = 0;
  while (from <= dotted.size()) {
    std::size_t to = dotted.find('.', from);
    if (to == std::string_view::npos) to = dotted.size();
    if (dotted.substr(from, to - from) == part) return true;
    from = to + 1;
  }
  return false;
}

// Every fiftieth of the files below sampleRoot, passing over other targets, tests and examples.
std::vector<std::string> Sample(const testing::DiskUnits& units, const std::string& sampleRoot) {
  std::vector<std::string> candidates, sample;
  for (const std::string& path : units.Files()) {
    if (!path.starts_with(sampleRoot) || IsOtherTargetDirectory(ExtractFilePath(path), sampleRoot))
      continue;
    const std::string lower = LowerAsciiText(path);
    if (lower.find("/tests/") != std::string::npos || lower.find("/test/") != std::string::npos ||
        lower.find("/examples/") != std::string::npos)
      continue;
    candidates.push_back(path);
  }
  for (std::size_t k = 0; candidates.size() >= 50 && k < 50; ++k)
    sample.push_back(candidates[k * candidates.size() / 50]);
  return sample;
}

void ResolveSample(testing::DiskUnits& units, const std::vector<std::string>& sample) {
  ASSERT_EQ(sample.size(), 50u);
  ScopeResolver resolver(units);
  std::size_t names = 0, resolved = 0, words = 0;
  std::map<std::string, int> unresolved;
  for (const std::string& path : sample) {
    SCOPED_TRACE(path);
    const auto text = units.TextOf(path);
    ASSERT_TRUE(text);
    for (const ResolvedName& name : resolver.ResolveNames(path)) {
      const std::string written = LowerAsciiText(text->substr(name.offset, name.length));
      // Words that are names only where no declaration says otherwise ("virtual", "cdecl"):
      // counted apart.
      if (WordOf(written) != Word::kNone && name.declarations.empty()) {
        ++words;
        continue;
      }
      ++names;
      if (name.declarations.empty()) {
        ++unresolved[written];
        continue;
      }
      ++resolved;
      for (const DeclarationRef& ref : name.declarations) {
        const auto r = resolver.Get(ref);
        ASSERT_TRUE(r.symbol) << written << " at " << name.offset;
        const std::string declared = LowerAsciiText(r.lookup->File().Name(*r.symbol));
        const bool same = declared == written ||
                          (written == "result" && IsRoutine(r.symbol->kind)) ||
                          (written == "self" && IsClassLike(r.symbol->kind)) ||
                          (IsModule(r.symbol->kind) && NamesPartOf(written, declared));
        EXPECT_TRUE(same) << written << " at " << name.offset << " resolved to " << declared
                          << " in " << ref.path;
      }
    }
  }
  ASSERT_GT(names, 0u);
  std::vector<std::pair<int, std::string>> most;
  for (const auto& [name, count] : unresolved) most.emplace_back(-count, name);
  std::sort(most.begin(), most.end());
  std::cout << "resolved " << resolved << " of " << names << " names ("
            << (100.0 * static_cast<double>(resolved) / static_cast<double>(names)) << "%) in "
            << sample.size() << " units, and " << words
            << " directive words; found nowhere most often:";
  for (std::size_t k = 0; k < std::min<std::size_t>(most.size(), 40); ++k)
    std::cout << " " << most[k].second << "x" << -most[k].first;
  std::cout << "\n";
}

TEST(ResolverCorpus, sampleOfFreePascalUnits_resolvesToDeclarationsOfTheSameName) {
  testing::DiskUnits units({corpus::Path("rtl"), corpus::Path("packages")});
  ResolveSample(units, Sample(units, corpus::kRoot));
}

TEST(ResolverCorpus, sampleOfLazarusUnits_resolvesToDeclarationsOfTheSameName) {
  testing::DiskUnits units({corpus::Path("rtl"), corpus::Path("packages"), corpus::kLazarusRoot});
  ResolveSample(units, Sample(units, corpus::kLazarusRoot));
}

}  // namespace
}  // namespace veltrane::symbols
