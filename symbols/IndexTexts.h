#pragma once
// The texts an index build reads: an editor buffer's where the file has one, else the disk's,
// each with the stamp that tells later whether it changed. Include texts are kept for the
// build, so that an .inc that many units include is read once.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Result.h"
#include "symbols/FileStamp.h"

namespace veltrane::symbols {

struct BufferText {
  std::shared_ptr<const std::string> text;
  std::uint64_t generation = 0;  // from 1, one more for each text set
};
using Buffers = std::map<std::string, BufferText, std::less<>>;

struct StampedText {
  std::shared_ptr<const std::string> text;
  FileStamp stamp;
  // An include of nothing but comments and directives other than includes, its conditionals
  // closed: it declares nothing and changes nothing around it (Free Pascal's and JEDI's
  // configuration files, which hundreds of units include).
  bool inert = false;
};

// Whether text is an inert include.
bool IsInertInclude(std::string_view text);

// The stamp a file's text would have now: its buffer's, else the disk's.
FileStamp CurrentStamp(const std::string& path, const Buffers& buffers);

class IndexTexts final {
 public:
  explicit IndexTexts(std::shared_ptr<const Buffers> buffers);

  // A unit's text, read anew: "PATH: why" when it cannot be read.
  Result<StampedText> Read(const std::string& path) const;
  // An include's text, read once for every unit of the build; none when it cannot be read.
  // Safe from several threads.
  std::optional<StampedText> Include(const std::string& path);

  const Buffers& buffers() const { return *buffers_; }

 private:
  std::shared_ptr<const Buffers> buffers_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::optional<StampedText>> includes_;
};

}  // namespace veltrane::symbols
