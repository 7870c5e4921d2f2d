/*
 * Keeps file texts in a map by path and answers the resolver's questions about units from it.
 * SymbolsOf scans a text on the first request and keeps the result until Set replaces that text;
 * during the scan, Includes finds include files in the same map. IncluderOf searches those scans
 * for the unit that pulled an include in.
 */
#pragma once
// A workspace of a few units written as strings, as the resolver reads units: a unit is the
// file whose name without its extension is the unit's name in any letter case.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"
#include "symbols/ScanDeclarations.h"
#include "symbols/UnitSource.h"

namespace veltrane::symbols::testing {

class FakeUnits final : public UnitSource {
 public:
  struct File {
    std::string path;
    std::string text;
  };
  explicit FakeUnits(std::vector<File> files) {
    for (File& f : files) texts_[f.path] = std::make_shared<const std::string>(std::move(f.text));
  }

  // Only the last extension is cut, so "/w/rtl/SysUtils.pp" becomes "/w/rtl/sysutils" and matches
  // "SysUtils". The slash put before the wanted name keeps "Utils" from matching it too.
  std::vector<std::string> UnitFiles(std::string_view unitName) override {
    std::vector<std::string> found;
    const std::string wanted = LowerAsciiText(unitName);
    for (const auto& [path, text] : texts_) {
      const std::string name = LowerAsciiText(path.substr(0, path.rfind('.')));
      if (name == wanted || name.ends_with("/" + wanted)) found.push_back(path);
    }
    return found;
  }
  std::shared_ptr<const FileSymbols> SymbolsOf(const std::string& path) override {
    std::lock_guard lock(mutex_);
    const auto it = texts_.find(path);
    // Include files get no symbols of their own here: they are scanned only as part of a unit.
    if (it == texts_.end() || path.ends_with(".inc")) return nullptr;
    auto& scanned = symbols_[path];
    if (!scanned) {
      // Resolve reads the map without locking, since mutex_ is already held here; taking it again
      // would deadlock.
      Includes includes(texts_);
      scanned = std::make_shared<const FileSymbols>(ScanDeclarations(*it->second, path, &includes));
    }
    return scanned;
  }
  std::shared_ptr<const std::string> TextOf(const std::string& path) override {
    std::lock_guard lock(mutex_);
    const auto it = texts_.find(path);
    return it == texts_.end() ? nullptr : it->second;
  }
  std::vector<std::string> UnitNames() override {
    std::vector<std::string> names;
    for (const auto& [path, text] : texts_) {
      const std::string name = path.substr(path.rfind('/') + 1);
      if (!path.ends_with(".inc")) names.push_back(name.substr(0, name.rfind('.')));
    }
    return names;
  }
  std::string IncluderOf(const std::string& includePath) override {
    std::vector<std::string> units;
    {
      // The paths are copied and the lock released before SymbolsOf, which takes the same
      // non-recursive mutex.
      std::lock_guard lock(mutex_);
      for (const auto& [path, text] : texts_) units.push_back(path);
    }
    for (const std::string& unit : units) {
      const auto symbols = SymbolsOf(unit);
      // Entry 0 is the unit itself, so its includes start at 1; a null result, as for an .inc
      // path, skips the loop.
      for (std::size_t f = 1; symbols && f < symbols->files.size(); ++f)
        if (symbols->files[f].path == includePath) return unit;
    }
    return {};
  }
  // Replaces a file's text, as an edit does.
  void Set(const std::string& path, std::string text) {
    std::lock_guard lock(mutex_);
    texts_[path] = std::make_shared<const std::string>(std::move(text));
    // The next SymbolsOf scans the new text; callers still holding the old scan keep it alive
    // through their shared pointer.
    symbols_.erase(path);
  }

 private:
  // An include is the file of that name in the includer's directory.
  class Includes final : public IncludeResolver {
   public:
    explicit Includes(const std::map<std::string, std::shared_ptr<const std::string>>& texts)
        : texts_(texts) {}
    std::optional<IncludedText> Resolve(std::string_view name,
                                        std::string_view fromDirectory) override {
      const std::string path = std::string(fromDirectory) + std::string(name);
      const auto it = texts_.find(path);
      if (it == texts_.end()) return std::nullopt;
      return IncludedText{path, it->second};
    }

   private:
    const std::map<std::string, std::shared_ptr<const std::string>>& texts_;
  };

  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const std::string>> texts_;
  std::map<std::string, std::shared_ptr<const FileSymbols>> symbols_;
};

}  // namespace veltrane::symbols::testing
