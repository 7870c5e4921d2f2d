#pragma once
// One state of the index as queries see it: immutable once published, so that a query reads it
// without a lock while the next state is made.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "symbols/IndexIncludes.h"
#include "symbols/IndexedUnit.h"
#include "symbols/NameShard.h"
#include "symbols/SymbolIndex.h"

namespace veltrane::symbols {

struct IndexSnapshot {
  struct Shard {
    std::shared_ptr<const NameShard> names;
    // Of each of its units, whether it is still the one indexed for its path.
    std::shared_ptr<const std::vector<std::uint8_t>> live;
  };
  struct Place {
    std::uint32_t shard = 0;
    std::uint32_t unit = 0;
  };

  std::vector<Shard> shards;
  // In the order of the sources; empty where a build has not come yet.
  std::vector<std::shared_ptr<const IndexedUnit>> units;
  std::vector<Place> places;  // of each of units in shards
  // Each source's path: its index into units.
  std::shared_ptr<const std::unordered_map<std::string, std::uint32_t>> slots =
      std::make_shared<const std::unordered_map<std::string, std::uint32_t>>();
  std::shared_ptr<const IncludeCatalog> catalog = std::make_shared<const IncludeCatalog>();
  std::vector<std::string> problems;

  const IndexedUnit* UnitAt(const std::string& path) const;
};

std::vector<std::string> UnitFilesOf(const IndexSnapshot& snapshot, std::string_view unitName);

std::vector<DeclarationHit> FindIn(const IndexSnapshot& snapshot, std::string_view query,
                                   std::size_t limit);

}  // namespace veltrane::symbols
