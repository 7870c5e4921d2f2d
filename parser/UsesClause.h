#pragma once
// The uses clause reader: a clause, possibly spread over several lines and carrying comments,
// becomes a "uses" node with one child for each unit it names.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane {

// The Data of a used unit's node, which has no line of its own.
inline constexpr std::int32_t kUsedUnitData = -7;

class SharedClauseText;

// Reads the uses clauses of one text, as the outline parser meets them: in line order, each
// line at most once.
class UsesClauseReader final {
 public:
  explicit UsesClauseReader(LineViews lines);
  ~UsesClauseReader();
  UsesClauseReader(const UsesClauseReader&) = delete;
  UsesClauseReader& operator=(const UsesClauseReader&) = delete;

  // Reads the clause that opens on line i: a "uses" node below the Implementation entry when
  // implementation is set, else below the Interface entry, with a used-unit node (Data
  // kUsedUnitData, image 16, a placeholder child) for each unit named.
  void Read(std::size_t i, bool implementation, OutlineNode* interfaceEntry,
            OutlineNode* implementationEntry, OutlineTree& tree);

 private:
  LineViews lines_;
  // Clauses that never reach a ";" before the next one opens end on the same line and share
  // their text: groupClauses_ clauses so far, all ending on line groupLast_.
  std::size_t groupLast_ = 0;
  int groupClauses_ = 0;
  std::unique_ptr<SharedClauseText> shared_;
};

// The line on which the clause opening on line i ends: the first from i holding a ";", else the
// last line of the text.
std::size_t LastLineOfClause(LineViews lines, std::size_t i);

// Removes "//", "{ }" and "(* *)" comments. The characters "(", "*", "/", "{", "}" and carriage
// returns are dropped even outside comments, except as the very last character of the text.
std::string StripComments(std::string_view text);

}  // namespace veltrane
