#pragma once
// The units that name lookups read, over the server's declaration index and the open documents:
// the index's files of a unit and declarations, each text from its open buffer or from the disk
// (decoded as the server reads files), and a file the index does not hold scanned on its own.
//
// What it asks the index is kept until the index changes: a result read while a build or
// refresh runs is given but not kept, and a buffer's change drops what was read of that file.
// Members may be called from several threads at once; the server's reading thread tells it of
// the changes.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "symbols/SymbolIndex.h"
#include "symbols/UnitSource.h"

namespace veltrane::lsp {

class IndexUnitSource final : public symbols::UnitSource {
 public:
  // textBudget: the bytes of disk texts kept for the next requests; keptSymbols: how many files'
  // declarations are kept (the index keeps none of its own).
  explicit IndexUnitSource(const symbols::SymbolIndex& index,
                           std::size_t textBudget = std::size_t{64} << 20,
                           std::size_t keptSymbols = 1024);

  // The roots the index was given, for the next IndexStarted.
  void SetRoots(symbols::IndexRoots roots);
  // The index started building or refreshing (told after the start, so that the index says it
  // is not built yet): what was kept goes.
  void IndexStarted();
  // A document's text as the client has it now, after the index was given it.
  void SetBuffer(const std::string& path, std::shared_ptr<const std::string> text);
  void ForgetBuffer(const std::string& path);

  // Every unit, program and package file below the roots, in the index's order; and the .inc
  // files among them.
  std::vector<std::string> Files();
  std::vector<std::string> Includes();

  // A file's text to look for a name in: its open buffer, else its bytes as they are on disk
  // (decoded only when UTF-16, as names are ASCII in any other encoding); read anew, not kept,
  // so that a pass over a whole tree does not push out what requests use. Into *bytes unless it
  // is a buffer; false when it cannot be read.
  bool SearchTextOf(const std::string& path, std::shared_ptr<const std::string>* buffer,
                    std::string* bytes);

  std::vector<std::string> UnitFiles(std::string_view unitName) override;
  std::shared_ptr<const symbols::FileSymbols> SymbolsOf(const std::string& path) override;
  std::shared_ptr<const std::string> TextOf(const std::string& path) override;
  // The shorter names first, so that among equal matches "Math" comes before "MathUtils".
  std::vector<std::string> UnitNames() override;
  std::string IncluderOf(const std::string& includePath) override;

 private:
  struct Listing {
    std::vector<std::string> files;
    std::vector<std::string> includes;
    std::vector<std::string> unitNames;
  };
  // The state a lookup began in: what it reads may be kept only if neither changed.
  struct Epochs {
    std::uint64_t build = 0;
    std::uint64_t buffers = 0;
    bool built = false;
  };
  Epochs Now();
  bool StillNow(const Epochs& then) const;  // with the mutex held
  std::shared_ptr<const Listing> ListingNow();
  std::shared_ptr<const std::string> DiskText(const std::string& path);
  std::shared_ptr<const symbols::FileSymbols> ScannedOnItsOwn(const std::string& path);
  std::string IncluderFound(const std::string& key);
  std::string IncluderNearby(const std::string& key);

  const symbols::SymbolIndex& index_;
  const std::size_t textBudget_;
  const std::size_t keptSymbols_;

  mutable std::mutex mutex_;
  std::uint64_t buildEpoch_ = 0;
  std::uint64_t bufferEpoch_ = 0;
  symbols::IndexRoots roots_;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> buffers_;
  std::unordered_map<std::string, std::vector<std::string>> unitFiles_;  // by folded name
  // Declarations from the index, the most recently used first.
  std::list<std::pair<std::string, std::shared_ptr<const symbols::FileSymbols>>> symbols_;
  std::unordered_map<std::string, decltype(symbols_)::iterator> symbolsByPath_;
  struct OwnScan {
    std::shared_ptr<const std::string> text;  // what it was scanned from
    std::shared_ptr<const symbols::FileSymbols> symbols;
  };
  std::unordered_map<std::string, OwnScan> ownScans_;
  std::unordered_map<std::string, std::string> includers_;
  std::shared_ptr<const Listing> listing_;
  // Disk texts, the most recently used first.
  std::list<std::pair<std::string, std::shared_ptr<const std::string>>> texts_;
  std::unordered_map<std::string, decltype(texts_)::iterator> textByPath_;
  std::size_t textBytes_ = 0;
};

}  // namespace veltrane::lsp
