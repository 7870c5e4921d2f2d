#pragma once
// Makes the next state of the index from the one before: units put in as new shards, units
// taken out, shards that hold too few live units made anew from those.

#include <cstdint>
#include <memory>
#include <vector>

#include "symbols/IndexSnapshot.h"

namespace veltrane::symbols {

class SnapshotEditor final {
 public:
  explicit SnapshotEditor(const IndexSnapshot& from);

  IndexSnapshot& next() { return next_; }

  // The units as one more shard, each in its path's slot (one without a slot is left out).
  // keepIndexed: a slot that holds a unit already keeps it, as a unit that an editor buffer
  // gave while a build ran is newer than the build's.
  void AddShard(std::vector<std::shared_ptr<const IndexedUnit>> units, bool keepIndexed = false);
  void AddShard(std::shared_ptr<const NameShard> names, bool keepIndexed = false);
  void Remove(std::uint32_t slot);
  // Shards with fewer live units than half of theirs are made anew from the live ones (it costs
  // a sort of their names), shards without any are dropped.
  void Compact();
  std::shared_ptr<const IndexSnapshot> Finish();

 private:
  std::vector<std::uint8_t>& Live(std::uint32_t shard);

  IndexSnapshot next_;
  std::vector<std::shared_ptr<std::vector<std::uint8_t>>> writable_;  // copies made so far
};

}  // namespace veltrane::symbols
