/*
 * Edits a copy of a snapshot while readers go on using the one it came from. Names stay shared
 * between the two; a shard's live marks are copied just before the first write. Each filled slot
 * points through its place at a shard and a unit there, whose mark must be 1, and the methods
 * change slot, place and mark together. Edits come first, then Compact if wanted, and Finish hands
 * the result over and empties the editor.
 */
#include "symbols/SnapshotEditor.h"

#include <algorithm>

namespace veltrane::symbols {

SnapshotEditor::SnapshotEditor(const IndexSnapshot& from)
    : next_(from), writable_(from.shards.size()) {}

std::vector<std::uint8_t>& SnapshotEditor::Live(std::uint32_t shard) {
  // A null entry means the marks still belong to the earlier snapshot too. Afterwards next_ and
  // writable_ share one vector, so a write shows in both.
  if (!writable_[shard]) {
    writable_[shard] = std::make_shared<std::vector<std::uint8_t>>(*next_.shards[shard].live);
    next_.shards[shard].live = writable_[shard];
  }
  return *writable_[shard];
}

void SnapshotEditor::Remove(std::uint32_t slot) {
  if (!next_.units[slot]) return;
  const IndexSnapshot::Place place = next_.places[slot];
  // Only the mark is cleared; the unit stays in its shard's names until Compact remakes or drops
  // that shard.
  Live(place.shard)[place.unit] = 0;
  next_.units[slot] = nullptr;
}

void SnapshotEditor::AddShard(std::vector<std::shared_ptr<const IndexedUnit>> units,
                              bool keepIndexed) {
  if (units.empty()) return;
  AddShard(std::make_shared<const NameShard>(std::move(units)), keepIndexed);
}

void SnapshotEditor::AddShard(std::shared_ptr<const NameShard> names, bool keepIndexed) {
  if (names->units().empty()) return;
  auto live = std::make_shared<std::vector<std::uint8_t>>(names->units().size(), 0);
  const auto shard = static_cast<std::uint32_t>(next_.shards.size());
  // Both lists must grow together, as one index serves both. These marks are new, so Live need not
  // copy them.
  next_.shards.push_back({names, live});
  writable_.push_back(live);
  for (std::uint32_t k = 0; k < names->units().size(); ++k) {
    const auto& unit = names->units()[k];
    const auto it = next_.slots->find(unit->source.path);
    if (it == next_.slots->end()) continue;
    const std::uint32_t slot = it->second;
    if (next_.units[slot] && keepIndexed) continue;
    // Clears the old unit's mark first, or two shards would offer the same path.
    Remove(slot);
    next_.units[slot] = unit;
    next_.places[slot] = {shard, k};
    (*live)[k] = 1;
  }
}

void SnapshotEditor::Compact() {
  // Shards of fewer live units than this are put together, as editor buffers leave one shard
  // of a unit or two each time.
  constexpr std::size_t kSmall = 32;
  constexpr std::size_t kRemadeUnits = 256;
  std::vector<std::uint32_t> keep;
  std::vector<std::uint32_t> small;
  std::vector<std::uint32_t> remake;
  for (std::uint32_t s = 0; s < next_.shards.size(); ++s) {
    const std::vector<std::uint8_t>& live = *next_.shards[s].live;
    const auto count = static_cast<std::size_t>(std::count(live.begin(), live.end(), 1));
    if (count == 0) continue;
    // With 10 of 21 units live a shard is remade; with 10 of 20 it is merely small.
    if (count * 2 < live.size()) {
      remake.push_back(s);
    } else if (count < kSmall) {
      small.push_back(s);
    } else {
      keep.push_back(s);
    }
  }
  // Remaking a single small shard would yield much the same shard again.
  if (small.size() == 1 && remake.empty()) {
    keep.push_back(small.front());
  } else {
    remake.insert(remake.end(), small.begin(), small.end());
  }
  if (keep.size() == next_.shards.size()) return;

  std::vector<std::uint32_t> newIndex(next_.shards.size(), 0);
  std::vector<IndexSnapshot::Shard> shards;
  std::vector<std::shared_ptr<std::vector<std::uint8_t>>> writable;
  std::sort(keep.begin(), keep.end());
  for (const std::uint32_t s : keep) {
    newIndex[s] = static_cast<std::uint32_t>(shards.size());
    shards.push_back(next_.shards[s]);
    writable.push_back(writable_[s]);
  }
  std::vector<std::shared_ptr<const IndexedUnit>> units;
  for (const std::uint32_t s : remake) {
    const IndexSnapshot::Shard& shard = next_.shards[s];
    for (std::uint32_t k = 0; k < shard.live->size(); ++k)
      if ((*shard.live)[k]) units.push_back(shard.names->units()[k]);
  }
  // If shards 0 and 2 of four stay, places in shard 2 now say 1. Those of remade shards say 0 for
  // the moment, until AddShard sets them.
  for (std::uint32_t slot = 0; slot < next_.units.size(); ++slot)
    if (next_.units[slot]) next_.places[slot].shard = newIndex[next_.places[slot].shard];
  next_.shards = std::move(shards);
  writable_ = std::move(writable);
  // Out of their slots first, so that AddShard does not look for them in the shards gone.
  for (const auto& unit : units) next_.units[next_.slots->at(unit->source.path)] = nullptr;
  // 600 units become shards of 256, 256 and 88.
  for (std::size_t k = 0; k < units.size(); k += kRemadeUnits) {
    const auto end =
        units.begin() + static_cast<std::ptrdiff_t>(std::min(units.size(), k + kRemadeUnits));
    AddShard({units.begin() + static_cast<std::ptrdiff_t>(k), end});
  }
}

std::shared_ptr<const IndexSnapshot> SnapshotEditor::Finish() {
  auto done = std::make_shared<const IndexSnapshot>(std::move(next_));
  next_ = IndexSnapshot();
  // Lets go of the marks, which now belong to the finished snapshot and must not change.
  writable_.clear();
  return done;
}

}  // namespace veltrane::symbols
