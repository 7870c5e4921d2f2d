#pragma once
// The Pascal sources of the Free Pascal source package, the corpus of tests and benchmarks.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace veltrane::corpus {

inline constexpr const char* kRoot = "/usr/share/fpcsrc/3.2.2";
// The Lazarus sources (Debian package lazarus-src-2.2).
inline constexpr const char* kLazarusRoot = "/usr/lib/lazarus/2.2.6";

inline bool IsPascalSource(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".pas" || ext == ".pp" || ext == ".dpr" || ext == ".dpk" || ext == ".lpr" ||
         ext == ".inc";
}

// Every Pascal source below root, sorted by path.
inline std::vector<std::string> PascalFiles(const char* root = kRoot) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && IsPascalSource(it->path())) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string Path(const char* relative) {
  return std::string(kRoot) + "/" + relative;
}

}  // namespace veltrane::corpus
