/*
 * Narrows a search for a name to the files that could write it, by text search instead of parsing.
 * FilesThatMayWrite reads the files on several threads, follows the include names they give
 * through the known includes wave by wave, then decides file by file with a memoized walk over
 * those results. Texts and names are compared in lower case. In doubt a file is kept, at the price
 * of resolving some files for nothing.
 */
#include "lsp/ReferenceFiles.h"

#include <atomic>
#include <optional>
#include <unordered_map>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "platform/Parallel.h"
#include "symbols/IncludeNames.h"

namespace veltrane::lsp {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What one file tells: whether it writes the name, else the include files it names.
struct FileRead {
  // When true, included stays empty: such a file is kept whatever it includes.
  bool writes = false;
  std::vector<std::string> included;
};

// Scratch a thread reuses from file to file: a pass reads thousands.
struct Scratch {
  std::string bytes;
  std::string lowered;
};

FileRead ReadFor(const std::string& path, std::string_view folded, const SearchText& textOf,
                 Scratch& scratch) {
  FileRead read;
  std::shared_ptr<const std::string> buffer;
  if (!textOf(path, &buffer, &scratch.bytes)) {
    // An unreadable file counts as writing the name, which is what keeps it in the result.
    read.writes = true;
    return read;
  }
  // The view lies in the shared buffer or in scratch.bytes, which the next file overwrites;
  // FileRead therefore holds strings of its own.
  const std::string_view text =
      buffer ? std::string_view(*buffer) : std::string_view(scratch.bytes);
  const std::string_view lower = LowerInto(text, scratch.lowered);
  // A plain substring search: "count" is found in "accounts" too, which merely keeps a file too
  // many.
  read.writes = lower.find(folded) != std::string_view::npos;
  if (!read.writes) read.included = IncludedFileNames(lower);
  return read;
}

std::vector<FileRead> ReadAll(const std::vector<const std::string*>& paths, std::string_view folded,
                              const SearchText& textOf, const Cancellation& cancel) {
  std::vector<FileRead> reads(paths.size());
  const unsigned workers = CoreCount();
  std::atomic<std::size_t> next{0};
  // One job per worker, each drawing paths from the shared counter, so that a Scratch serves many
  // files. After a cancellation the remaining reads keep their defaults.
  ParallelFor(workers, workers, [&](std::size_t) {
    Scratch scratch;
    for (std::size_t k = next++; k < paths.size() && !cancel.Cancelled(); k = next++)
      reads[k] = ReadFor(*paths[k], folded, textOf, scratch);
  });
  return reads;
}

}  // namespace

std::vector<std::string> IncludedFileNames(std::string_view text) {
  std::vector<std::string> names;
  for (const std::string_view opener : {std::string_view("{$i"), std::string_view("(*$i")}) {
    for (std::size_t at = text.find(opener); at != std::string_view::npos;
         at = text.find(opener, at + 1)) {
      std::size_t k = at + opener.size();
      // Both "{$i foo}" and "{$include foo}" give foo.inc; in "{$i+}" no blank follows, so it
      // names no file.
      if (text.substr(k, 6) == "nclude") k += 6;
      if (k >= text.size() || !IsBlank(text[k])) continue;  // {$if}, {$ifdef}, {$implicit...}
      while (k < text.size() && IsBlank(text[k])) ++k;
      std::string name;
      if (k < text.size() && text[k] == '\'') {
        const std::size_t end = text.find('\'', k + 1);
        if (end == std::string_view::npos) continue;
        name = text.substr(k + 1, end - k - 1);
      } else {
        // An unquoted name also ends at '}' or '*', so "(*$i foo*)" gives foo.
        const std::size_t start = k;
        while (k < text.size() && !IsBlank(text[k]) && text[k] != '}' && text[k] != '*') ++k;
        name = text.substr(start, k - start);
      }
      if (name.empty() || name.front() == '%') continue;
      // The directory goes, because FilesThatMayWrite looks includes up by file name alone.
      name = ExtractFileName(symbols::IncludeNameAsPath(name));
      if (!symbols::HasIncludeExtension(name)) name += ".inc";
      names.push_back(std::move(name));
    }
  }
  return names;
}

std::vector<std::string> FilesThatMayWrite(std::string_view name,
                                           const std::vector<std::string>& files,
                                           const std::vector<std::string>& includes,
                                           const SearchText& textOf, const Cancellation& cancel) {
  const std::string folded = LowerAsciiText(name);
  std::vector<const std::string*> filePaths;
  for (const std::string& file : files) filePaths.push_back(&file);
  const std::vector<FileRead> fileReads = ReadAll(filePaths, folded, textOf, cancel);

  // Includes of one name in several directories share an entry, and each of them is a candidate.
  std::unordered_map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t k = 0; k < includes.size(); ++k)
    byName[LowerAsciiText(ExtractFileName(includes[k]))].push_back(k);
  // The includes named, read a wave at a time: what they name is the next wave.
  std::vector<std::optional<FileRead>> includeReads(includes.size());
  std::vector<std::string> wave;
  for (const FileRead& read : fileReads)
    wave.insert(wave.end(), read.included.begin(), read.included.end());
  while (!wave.empty() && !cancel.Cancelled()) {
    std::vector<std::size_t> toRead;
    for (const std::string& included : wave) {
      const auto it = byName.find(included);
      if (it == byName.end()) continue;
      for (const std::size_t k : it->second) {
        if (includeReads[k]) continue;
        // Marked before it is read, so that an include named twice is read once, and includes that
        // name each other do not keep the waves going.
        includeReads[k].emplace();
        toRead.push_back(k);
      }
    }
    std::vector<const std::string*> paths;
    for (const std::size_t k : toRead) paths.push_back(&includes[k]);
    std::vector<FileRead> reads = ReadAll(paths, folded, textOf, cancel);
    wave.clear();
    for (std::size_t r = 0; r < toRead.size(); ++r) {
      wave.insert(wave.end(), reads[r].included.begin(), reads[r].included.end());
      includeReads[toRead[r]] = std::move(reads[r]);
    }
  }

  // Whether an include of that name may write the name; one being decided (a cycle) or not
  // read (a cancellation) counts as one that may.
  enum class Known { kDeciding, kNo, kYes };
  std::unordered_map<std::string, Known> known;
  const auto mayWrite = [&](const std::string& included, const auto& self) -> bool {
    const auto it = byName.find(included);
    if (it == byName.end()) return true;
    if (const auto k = known.find(included); k != known.end()) return k->second != Known::kNo;
    known[included] = Known::kDeciding;
    bool yes = false;
    for (const std::size_t k : it->second) {
      if (!includeReads[k]) return true;
      const FileRead& read = *includeReads[k];
      yes = read.writes;
      for (std::size_t n = 0; !yes && n < read.included.size(); ++n)
        yes = self(read.included[n], self);
      if (yes) break;
    }
    // Two includes that name each other and do not write the name both end as kYes: the inner one
    // meets the outer one still being decided.
    known[included] = yes ? Known::kYes : Known::kNo;
    return yes;
  };
  std::vector<std::string> kept;
  for (std::size_t k = 0; k < files.size() && !cancel.Cancelled(); ++k) {
    bool keep = fileReads[k].writes;
    for (std::size_t n = 0; !keep && n < fileReads[k].included.size(); ++n)
      keep = mayWrite(fileReads[k].included[n], mayWrite);
    if (keep) kept.push_back(files[k]);
  }
  return kept;
}

}  // namespace veltrane::lsp
