#include "symbols/TagsFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "symbols/SymbolText.h"

namespace veltrane::symbols {

namespace {

// The kinds of the class-like types the file declares, by their dotted names: a method body's
// scope is the kind of the type its qualifier names.
std::unordered_map<std::string, std::string_view> ClassLikeKinds(const FileSymbols& file,
                                                                 Containers& containers) {
  std::unordered_map<std::string, std::string_view> kinds;
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& s = file.symbols[k];
    if (!IsClassLike(s.kind) || s.Has(kDeclarationOnly)) continue;
    std::string name = containers.Of(k);
    if (!name.empty()) name += '.';
    name += file.Name(s);
    kinds.emplace(std::move(name), KindName(s.kind));
  }
  return kinds;
}

// The pattern's text: "\" and "/" escaped, cut at the limit without splitting a character, and
// "$" at the line's end escaped so that it stays text.
void AppendPattern(std::string_view line, std::string& out) {
  out += "/^";
  std::size_t end = line.size();
  bool cut = false;
  if (end > kTagPatternLimit) {
    end = kTagPatternLimit;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    cut = end < line.size();
  }
  std::string_view rest = line.substr(0, end);
  for (;;) {
    std::size_t special = 0;
    while (special < rest.size() && rest[special] != '\\' && rest[special] != '/') ++special;
    if (special == rest.size()) break;
    out.append(rest.data(), special);
    out += '\\';
    out += rest[special];
    rest.remove_prefix(special + 1);
  }
  if (!cut && rest.ends_with('$')) {
    out.append(rest.data(), rest.size() - 1);
    out += "\\$";
  } else {
    out.append(rest);
  }
  if (!cut) out += '$';
  out += "/;\"";
}

bool HasBreak(std::string_view text, bool blankToo) {
  for (const char c : text)
    if (c == '\t' || c == '\r' || c == '\n' || (blankToo && c == ' ')) return true;
  return false;
}

// Runs work(0) to work(parts - 1), each on a thread of its own where the system gives one, else
// on the calling thread: a system out of threads still gets its tags.
template <typename Work>
void OnThreads(std::size_t parts, Work&& work) {
  std::vector<std::jthread> others;
  std::size_t unstarted = parts;
  for (std::size_t t = 1; t < parts; ++t) {
    try {
      others.emplace_back(work, t);
    } catch (const std::system_error&) {
      unstarted = t;
      break;
    }
  }
  work(std::size_t{0});
  for (std::size_t t = unstarted; t < parts; ++t) work(t);
}

// Sorts lines that agree in their first depth bytes, a byte at a time (a radix sort from the
// front): the names of many tags agree in long prefixes ("SetFoo", "Create" in hundreds of
// files), where comparing whole lines again and again would cost most.
void SortFrom(std::string_view* first, std::string_view* last, std::size_t depth,
              std::vector<std::string_view>& scratch) {
  const auto n = static_cast<std::size_t>(last - first);
  if (n < 64) {
    std::sort(first, last);
    return;
  }
  // Key 0 for a line that ends here: it sorts first, and all such lines are equal.
  std::uint32_t counts[258] = {};
  const auto keyOf = [depth](std::string_view line) {
    return depth < line.size() ? static_cast<unsigned char>(line[depth]) + 1u : 0u;
  };
  for (const std::string_view* p = first; p != last; ++p) ++counts[keyOf(*p) + 1];
  for (int k = 0; k < 257; ++k) counts[k + 1] += counts[k];
  scratch.resize(n);
  std::uint32_t next[257];
  std::copy(counts, counts + 257, next);
  for (const std::string_view* p = first; p != last; ++p) scratch[next[keyOf(*p)]++] = *p;
  std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n), first);
  for (int k = 1; k < 257; ++k) {
    if (counts[k + 1] - counts[k] > 1)
      SortFrom(first + counts[k], first + counts[k + 1], depth + 1, scratch);
  }
}

}  // namespace

void AppendTagLines(const FileSymbols& file, std::span<const std::string_view> texts,
                    std::string& out) {
  const std::size_t count = file.symbols.size();
  // A TAB or a line break would end a field or the line: such a file's declarations get none.
  std::vector<bool> usable;
  for (const SourceFile& source : file.files) usable.push_back(!HasBreak(source.path, false));
  // What lies inside a routine, found in one pass: parents come first.
  std::vector<bool> inRoutine(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t p = file.symbols[k].parent;
    if (p >= 0 && static_cast<std::size_t>(p) < k)
      inRoutine[k] = IsRoutine(file.symbols[p].kind) || inRoutine[p];
  }
  // The line of each name, walked forward: declarations mostly come in the order of the text.
  std::vector<std::uint32_t> lineCursor(file.files.size());
  const auto lineOf = [&](const Symbol& symbol) {
    const LineTable& lines = file.files[symbol.file].lines;
    std::uint32_t& line = lineCursor[symbol.file];
    const auto& starts = lines.Starts();
    for (int steps = 0;
         steps < 16 && line + 1 < starts.size() && starts[line + 1] <= symbol.nameOffset; ++steps)
      ++line;
    if (starts[line] > symbol.nameOffset ||
        (line + 1 < starts.size() && starts[line + 1] <= symbol.nameOffset))
      line = lines.Position(symbol.nameOffset).line;
    return line;
  };
  Containers containers(file);
  std::optional<std::unordered_map<std::string, std::string_view>> classLike;
  out.reserve(out.size() + count * 96);
  for (std::size_t k = 0; k < count; ++k) {
    const Symbol& symbol = file.symbols[k];
    if (symbol.kind == SymbolKind::kParameter || symbol.kind == SymbolKind::kGenericParameter ||
        (IsType(symbol.kind) && symbol.Has(kDeclarationOnly)) ||
        (!IsRoutine(symbol.kind) && inRoutine[k]) || !usable[symbol.file])
      continue;
    const SourceFile& source = file.files[symbol.file];
    const std::string_view text = symbol.file < texts.size() ? texts[symbol.file] : "";
    const std::string_view name = file.Name(symbol);
    if (name.empty() || HasBreak(name, true)) continue;
    out += name;
    out += '\t';
    out += source.path;
    out += '\t';
    AppendPattern(LineText(text, source.lines, lineOf(symbol)), out);
    out += '\t';
    out += KindName(symbol.kind);
    const std::string& container = containers.Of(k);
    if (!container.empty()) {
      out += '\t';
      if (symbol.parent >= 0 && !IsModule(file.symbols[symbol.parent].kind)) {
        out += KindName(file.symbols[symbol.parent].kind);
      } else {
        if (!classLike) classLike = ClassLikeKinds(file, containers);
        const auto it = classLike->find(container);
        out += it != classLike->end() ? it->second : KindName(SymbolKind::kClass);
      }
      out += ':';
      out += container;
    }
    out += '\n';
  }
}

std::string TagsHeader() {
  return "!_TAG_FILE_FORMAT\t2\t/extended format; --format=1 will not append ;\" to lines/\n"
         "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n"
         "!_TAG_OUTPUT_EXCMD\tpattern\t/number, pattern, mixed, or combineV2/\n"
         "!_TAG_OUTPUT_FILESEP\tslash\t/slash or backslash/\n"
         "!_TAG_OUTPUT_MODE\tu-ctags\t/u-ctags or e-ctags/\n"
         "!_TAG_PATTERN_LENGTH_LIMIT\t96\t/0 for no limit/\n"
         "!_TAG_PROGRAM_NAME\tveltrane-symbols\t//\n";
}

std::vector<std::string_view> SortedTagLines(std::span<const std::string> buffers,
                                             unsigned threads) {
  // A counting sort by the lines' first two bytes on all threads, then each bucket sorted
  // apart from the others: no merge is needed, and the result is the same with any count.
  // Lines are taken without their "\n", so that a line sorts before the longer ones it begins,
  // as sort(1) has it.
  constexpr std::size_t kBuckets = 1 << 16;
  const auto bucketOf = [](std::string_view line) {
    const auto first = line.empty() ? 0u : static_cast<unsigned char>(line[0]);
    const auto second = line.size() < 2 ? 0u : static_cast<unsigned char>(line[1]);
    return (first << 8) | second;
  };
  const std::size_t parts =
      std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(1, buffers.size()));
  const auto onThreads = [parts](auto&& work) { OnThreads(parts, work); };

  // Each part: a run of buffers of about the same size, split into lines and counted.
  std::size_t total = 0;
  for (const std::string& buffer : buffers) total += buffer.size();
  std::vector<std::size_t> firstBuffer(parts + 1, buffers.size());
  for (std::size_t b = 0, seen = 0, part = 0; b < buffers.size(); seen += buffers[b++].size()) {
    while (part < parts && seen >= total / parts * part) firstBuffer[part++] = b;
  }
  std::vector<std::vector<std::string_view>> lines(parts);
  std::vector<std::vector<std::uint32_t>> counts(parts, std::vector<std::uint32_t>(kBuckets));
  onThreads([&](std::size_t t) {
    for (std::size_t b = firstBuffer[t]; b < firstBuffer[t + 1]; ++b) {
      const std::string& buffer = buffers[b];
      for (std::size_t start = 0; start < buffer.size();) {
        const void* found = std::memchr(buffer.data() + start, '\n', buffer.size() - start);
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data())
                  : buffer.size();
        const std::string_view line(buffer.data() + start, end - start);
        lines[t].push_back(line);
        ++counts[t][bucketOf(line)];
        start = end + 1;
      }
    }
  });

  // Where each part's lines of each bucket go: buckets in order, parts in order within them.
  std::vector<std::uint32_t> bucketStarts(kBuckets + 1);
  std::uint32_t at = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    bucketStarts[b] = at;
    for (std::size_t t = 0; t < parts; ++t) {
      const std::uint32_t n = counts[t][b];
      counts[t][b] = at;
      at += n;
    }
  }
  bucketStarts[kBuckets] = at;
  std::vector<std::string_view> sorted(at);
  onThreads([&](std::size_t t) {
    std::vector<std::uint32_t>& next = counts[t];
    for (const std::string_view line : lines[t]) sorted[next[bucketOf(line)]++] = line;
    lines[t] = {};
  });

  // Each bucket sorted, its repeats dropped in place; then the buckets closed up.
  std::vector<std::uint32_t> bucketEnds(kBuckets);
  std::atomic<std::size_t> bucket{0};
  onThreads([&](std::size_t) {
    std::vector<std::string_view> scratch;
    for (std::size_t b; (b = bucket++) < kBuckets;) {
      std::string_view* const first = sorted.data() + bucketStarts[b];
      std::string_view* const last = sorted.data() + bucketStarts[b + 1];
      if (last - first > 1) SortFrom(first, last, 2, scratch);
      bucketEnds[b] = static_cast<std::uint32_t>(std::unique(first, last) - sorted.data());
    }
  });
  std::size_t kept = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    for (std::uint32_t k = bucketStarts[b]; k < bucketEnds[b]; ++k) sorted[kept++] = sorted[k];
  }
  sorted.resize(kept);
  return sorted;
}

std::vector<std::string> TagsFileText(std::span<const std::string> buffers, unsigned threads) {
  const std::vector<std::string_view> lines = SortedTagLines(buffers, threads);
  // Joining is the other long part: the sorted lines lie all over memory.
  const std::size_t parts = std::clamp<std::size_t>(threads, 1, 64);
  std::vector<std::string> pieces(parts + 1);
  pieces[0] = TagsHeader();
  OnThreads(parts, [&](std::size_t p) {
    std::string& piece = pieces[p + 1];
    const std::size_t first = lines.size() * p / parts;
    const std::size_t last = lines.size() * (p + 1) / parts;
    std::size_t size = 0;
    for (std::size_t k = first; k < last; ++k) size += lines[k].size() + 1;
    piece.reserve(size);
    for (std::size_t k = first; k < last; ++k) {
      piece += lines[k];
      piece += '\n';
    }
  });
  return pieces;
}

}  // namespace veltrane::symbols
