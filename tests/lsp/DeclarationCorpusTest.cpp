// The document symbols and folding ranges of every Pascal source of the Free Pascal and Lazarus
// trees, includes followed, checked for what clients rely on: each parent's range holds its
// children's, each selection range lies in its range, names are never empty, siblings come in
// the order of the text, and every position and fold lies in the text.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "lsp/DeclarationSymbols.h"
#include "lsp/DocumentDeclarations.h"
#include "lsp/FoldingRanges.h"
#include "lsp/TextPositions.h"
#include "platform/Parallel.h"
#include "symbols/LineTable.h"
#include "testing/FpcCorpus.h"

namespace veltrane::test {
namespace {

using nlohmann::json;
using Position = std::pair<std::int64_t, std::int64_t>;  // line, character

// Runs the declaration scanner over whole source trees and checks the symbols and folds it yields.
// CheckTree lists the files and hands them to parallel workers; each one gets a file's
// declarations, writes them as JSON, parses that back and gives it to a SymbolChecker built from
// the same text. Workers share only atomic counts, the turns for large texts and a fault list
// under a mutex. Faults are reported to the test framework after the workers are done.
Position At(const json& position) {
  return {position.at("line").get<std::int64_t>(), position.at("character").get<std::int64_t>()};
}

// Holds the length of each line in UTF-16 units, so the symbols checked must be written with the
// same column unit, as CheckTree asks.
class SymbolChecker {
 public:
  explicit SymbolChecker(std::string_view text) : lines_(text) {
    for (std::uint32_t k = 0; k < lines_.LineCount(); ++k)
      lengths_.push_back(
          static_cast<std::int64_t>(lsp::Utf16Length(symbols::LineText(text, lines_, k))));
  }

  // The first fault of the symbols, or the empty text; counts them into *count and those with
  // children into *parents.
  std::string Check(const json& symbols, Position from, Position to, const std::string& parent,
                    std::size_t* count, std::size_t* parents) const {
    // Starting at the parent's start lets a first child begin exactly where its parent does.
    Position previous = from;
    for (const json& symbol : symbols) {
      ++*count;
      const std::string name = symbol.at("name").get<std::string>();
      const std::string where = parent + "/" + name + ": ";
      if (name.empty()) return where + "empty name";
      const int kind = symbol.at("kind").get<int>();
      // The protocol's symbol kinds run from 1 to 26.
      if (kind < 1 || kind > 26) return where + "no such kind";
      const Position start = At(symbol.at("range").at("start"));
      const Position end = At(symbol.at("range").at("end"));
      const Position nameStart = At(symbol.at("selectionRange").at("start"));
      const Position nameEnd = At(symbol.at("selectionRange").at("end"));
      for (const Position& p : {start, end, nameStart, nameEnd}) {
        // The line is tested before it indexes lengths_. A character equal to the length is
        // allowed because ends are exclusive: a line of 5 units takes 0 to 5.
        if (p.first < 0 || p.first >= static_cast<std::int64_t>(lengths_.size()) || p.second < 0 ||
            p.second > lengths_[static_cast<std::size_t>(p.first)])
          return where + "position outside the text";
      }
      if (end < start) return where + "range ends before it starts";
      // Pairs compare by line first, then character, so (3, 40) comes before (4, 0).
      if (start < from || to < end) return where + "range outside its parent's";
      if (nameStart < start || end < nameEnd || nameEnd < nameStart)
        return where + "selection range outside its range";
      // Equal starts pass, since declarations from one include file share the range of its
      // directive.
      if (start < previous) return where + "before the symbol before it";
      previous = start;
      if (symbol.contains("children")) {
        ++*parents;
        // This symbol's range becomes the bounds for its children, and the first fault found below
        // ends the whole walk.
        if (std::string fault =
                Check(symbol["children"], start, end, parent + "/" + name, count, parents);
            !fault.empty())
          return fault;
      }
    }
    return {};
  }

  std::string CheckFolds(const std::vector<lsp::FoldingRange>& folds) const {
    for (std::size_t k = 0; k < folds.size(); ++k) {
      const lsp::FoldingRange& fold = folds[k];
      const std::string where = "fold " + std::to_string(fold.startLine) + ": ";
      if (fold.endLine <= fold.startLine) return where + "folds no line";
      if (fold.endLine >= lines_.LineCount()) return where + "ends beyond the text";
      // Start lines must strictly rise, so two folds starting on one line are a fault.
      if (k > 0 && folds[k - 1].startLine >= fold.startLine) return where + "not after the last";
    }
    return {};
  }

  // A bound for the roots, not a position in the text: with 10 lines it is (10, 0), just past the
  // last valid line, 9.
  Position End() const { return {static_cast<std::int64_t>(lengths_.size()), 0}; }

 private:
  symbols::LineTable lines_;
  std::vector<std::int64_t> lengths_;
};

void CheckTree(const char* root, std::size_t atLeast) {
  const std::vector<std::string> files = corpus::PascalFiles(root);
  // Without a minimum, a missing or nearly empty tree would pass with nothing checked.
  ASSERT_GT(files.size(), atLeast) << "Pascal sources missing under " << root;
  std::mutex mutex;
  std::vector<std::string> faults;
  std::atomic<std::size_t> symbolCount = 0;
  std::atomic<std::size_t> parentCount = 0;
  LargeTextTurns turns;
  const lsp::Cancellation never;
  ParallelFor(files.size(), CoreCount(), [&](std::size_t k) {
    const std::string& path = files[k];
    std::string fault;
    const Result<lsp::DocumentDeclarations> declared =
        lsp::DeclarationsOf(path, nullptr, turns, never);
    if (!declared) {
      fault = declared.error().message;
    } else {
      std::string out;
      // With no limit on the symbols, the returned total must equal the number that Check counts
      // in the JSON.
      const std::size_t total = lsp::AppendDeclarationSymbols(
          declared->symbols, *declared->text, std::numeric_limits<std::size_t>::max(),
          lsp::ColumnUnit::kUtf16, out);
      const SymbolChecker checker(*declared->text);
      std::size_t count = 0;
      std::size_t parents = 0;
      // Parsing without exceptions gives a discarded value for bad JSON, which is then recorded
      // against its file.
      const json symbols = json::parse(out, nullptr, false);
      if (symbols.is_discarded()) {
        fault = "not JSON";
      } else {
        fault = checker.Check(symbols, {0, 0}, checker.End(), "", &count, &parents);
      }
      // Check stops counting at its first fault, so the totals are compared only when it found
      // none.
      if (fault.empty() && count != total)
        fault = std::to_string(count) + " symbols written of " + std::to_string(total);
      if (fault.empty())
        fault = checker.CheckFolds(lsp::FoldingRanges(declared->symbols, *declared->text));
      symbolCount += count;
      parentCount += parents;
    }
    if (fault.empty()) return;
    std::lock_guard lock(mutex);
    faults.push_back(path + ": " + fault);
  });
  // Prints 30 faults at most; the check below still fails with the full number.
  for (std::size_t k = 0; k < faults.size() && k < 30; ++k) ADD_FAILURE() << faults[k];
  EXPECT_EQ(faults.size(), 0u);
  EXPECT_GT(symbolCount.load(), files.size() * 10);
  // A unit and its parts at least, and most types and routines hold members or nested ones.
  EXPECT_GT(parentCount.load(), files.size() * 3);
}

TEST(LspDeclarationCorpus, everyFreePascalSource_givesAWellFormedTree) {
  CheckTree(corpus::kRoot, 5000);
}

TEST(LspDeclarationCorpus, everyLazarusSource_givesAWellFormedTree) {
  CheckTree(corpus::kLazarusRoot, 3000);
}

}  // namespace
}  // namespace veltrane::test
