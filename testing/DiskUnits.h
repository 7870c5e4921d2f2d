/*
 * The constructor walks the trees once and indexes paths by lower-cased name; UnitFiles and
 * UnitNames answer from that index alone. SymbolsOf gets a file's text through TextOf and scans
 * it, and the scan calls back into Includes::Resolve, which reads included files through the same
 * TextOf. The index does not change after construction and is read without a lock, while the two
 * caches share one mutex that is never held during reading or scanning.
 */
#pragma once
// Units on disk for the resolver's corpus test and benchmarks: the Pascal sources below some
// trees, a unit's files found by name with the platform rule (the running system's target
// directories first, .pas before .pp, walk order), files scanned when first asked for and kept.
// Includes are looked for in the includer's directory, then among the trees' .inc files of
// that name, the running system's first and the nearest to the includer among them.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "platform/SourceText.h"
#include "platform/TargetDirectories.h"
#include "symbols/IncludeResolver.h"
#include "symbols/PascalSources.h"
#include "symbols/ScanDeclarations.h"
#include "symbols/UnitSource.h"

namespace veltrane::testing {

class DiskUnits final : public symbols::UnitSource {
 public:
  explicit DiskUnits(const std::vector<std::string>& roots) {
    for (const std::string& root : roots) {
      for (std::string& path : symbols::PascalSourcesBelow(root).files) {
        const std::string name = ExtractFileName(path);
        const auto dot = name.rfind('.');
        const std::string stem = LowerAsciiText(name.substr(0, dot));
        // A name without a dot gets an empty extension. Only the last dot counts: "Foo.Bar.pas"
        // gives "foo.bar" and ".pas".
        const std::string ext =
            LowerAsciiText(name.substr(dot == std::string::npos ? name.size() : dot));
        const bool other = IsOtherTargetDirectory(ExtractFilePath(path), root);
        if (ext == ".inc") {
          includes_[LowerAsciiText(name)].push_back({path, other});
        } else {
          units_[stem].push_back({path, other, ext == ".pp"});
          all_.push_back(path);
        }
      }
    }
    for (auto& [name, files] : units_) {
      // Sorted only after all roots are walked, so the ranking runs across roots; the stable sort
      // keeps walk order among equals.
      std::stable_sort(files.begin(), files.end(), [](const UnitFile& a, const UnitFile& b) {
        // False sorts before true and the directory is compared first, so a .pp of the running
        // system precedes a .pas of another.
        return std::make_pair(a.other, a.pp) < std::make_pair(b.other, b.pp);
      });
    }
  }

  // Every unit, program and package file, in walk order.
  const std::vector<std::string>& Files() const { return all_; }

  std::vector<std::string> UnitFiles(std::string_view unitName) override {
    std::vector<std::string> files;
    const auto it = units_.find(LowerAsciiText(unitName));
    if (it != units_.end())
      for (const UnitFile& f : it->second) files.push_back(f.path);
    return files;
  }

  std::shared_ptr<const symbols::FileSymbols> SymbolsOf(const std::string& path) override {
    {
      // The lock must end with this block: TextOf, called here and during the scan, takes the same
      // mutex, which is not recursive.
      std::lock_guard lock(mutex_);
      const auto it = symbols_.find(path);
      if (it != symbols_.end()) return it->second;
    }
    const auto text = TextOf(path);
    if (!text) return nullptr;
    Includes includes(*this);
    auto scanned = std::make_shared<const symbols::FileSymbols>(
        symbols::ScanDeclarations(*text, path, &includes));
    std::lock_guard lock(mutex_);
    // If another thread stored the file meanwhile, emplace keeps that entry and this scan is
    // dropped, so all callers share one object.
    return symbols_.emplace(path, std::move(scanned)).first->second;
  }

  std::shared_ptr<const std::string> TextOf(const std::string& path) override {
    {
      std::lock_guard lock(mutex_);
      const auto it = texts_.find(path);
      if (it != texts_.end()) return it->second;
    }
    Result<std::string> text = ReadSourceFile(path);
    // A failure is not cached, so the next call tries the file again.
    if (!text) return nullptr;
    auto shared = std::make_shared<const std::string>(std::move(*text));
    std::lock_guard lock(mutex_);
    return texts_.emplace(path, std::move(shared)).first->second;
  }

  std::vector<std::string> UnitNames() override {
    std::vector<std::string> names;
    for (const auto& [name, files] : units_) names.push_back(name);
    return names;
  }

 private:
  struct UnitFile {
    std::string path;
    bool other = false;
    bool pp = false;
  };
  struct IncludeFile {
    std::string path;
    bool other = false;
  };

  class Includes final : public symbols::IncludeResolver {
   public:
    explicit Includes(DiskUnits& units) : units_(units) {}
    std::optional<symbols::IncludedText> Resolve(std::string_view name,
                                                 std::string_view fromDirectory) override {
      std::string file(name);
      std::replace(file.begin(), file.end(), '\\', '/');
      if (file.empty()) return std::nullopt;
      std::string base = ExtractFileName(file);
      // The default extension serves only the search by name below; the attempt in the includer's
      // directory uses the name as written.
      if (base.find('.') == std::string::npos) base += ".inc";
      if (auto local = FindExistingFile(JoinPath(fromDirectory, file)))
        if (auto text = units_.TextOf(*local)) return symbols::IncludedText{*local, text};
      const auto it = units_.includes_.find(LowerAsciiText(base));
      if (it == units_.includes_.end()) return std::nullopt;
      const IncludeFile* best = nullptr;
      std::size_t bestShared = 0;
      for (const IncludeFile& f : it->second) {
        // Nearness is the number of equal leading characters. From "/p/rtl/unix",
        // "/p/rtl/inc/a.inc" shares 7 and "/p/fcl/a.inc" only 3.
        const auto shared = static_cast<std::size_t>(
            std::mismatch(f.path.begin(), f.path.end(), fromDirectory.begin(), fromDirectory.end())
                .first -
            f.path.begin());
        // The running system's file wins whatever its distance; on a tie the first one walked
        // stays.
        if (!best || (best->other && !f.other) || (best->other == f.other && shared > bestShared)) {
          best = &f;
          bestShared = shared;
        }
      }
      // A file is found here, since an entry in includes_ is created together with its first file.
      if (auto text = units_.TextOf(best->path)) return symbols::IncludedText{best->path, text};
      return std::nullopt;
    }

   private:
    DiskUnits& units_;
  };

  std::map<std::string, std::vector<UnitFile>> units_;
  std::unordered_map<std::string, std::vector<IncludeFile>> includes_;
  std::vector<std::string> all_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const symbols::FileSymbols>> symbols_;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> texts_;
};

}  // namespace veltrane::testing
