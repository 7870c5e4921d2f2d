#include "parser/UVeltraneParser.h"

namespace veltrane {

void ParseLines(const LineList& lines, OutlineNode* parent, OutlineTree& tree,
                CollectList* collect) {
  (void)lines, (void)parent, (void)tree, (void)collect;
}

}  // namespace veltrane
