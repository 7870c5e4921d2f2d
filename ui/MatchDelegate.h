#pragma once
// Paints a row of the navigator's tree with the characters that the find text matched drawn
// bold in the highlight colour; rows without matched characters paint as usual.

#include <QStyledItemDelegate>
#include <functional>
#include <string_view>
#include <vector>

#include "parser/FindMatch.h"
#include "parser/OutlineTree.h"

namespace veltrane::ui {

// The runs' byte offsets into the UTF-8 caption as positions in its QString.
std::vector<MatchRun> QStringRuns(std::string_view caption, const std::vector<MatchRun>& runs);

class MatchDelegate final : public QStyledItemDelegate {
 public:
  using RunsOf = std::function<std::vector<MatchRun>(const OutlineNode& node)>;
  explicit MatchDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  // None: no row has matched characters.
  void SetRunsOf(RunsOf runsOf) { runsOf_ = std::move(runsOf); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  std::vector<MatchRun> RunsAt(const QModelIndex& index) const;

  RunsOf runsOf_;
};

}  // namespace veltrane::ui
