#pragma once
// A growable block of bytes with a size and a position, as the toolkit's memory stream.

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace veltrane {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TMemoryStream {
 public:
  TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;
  virtual ~TMemoryStream() = default;

  // The bytes, of which the first Size() are the content; none before the first write. Bytes
  // behind the content stay in memory until the block grows or is cleared.
  const char* Memory() const { return FMemory.get(); }
  std::size_t Size() const { return FSize; }
  std::size_t Position() const { return FPosition; }

  // Writes at the position, moves it on and extends the size when it passes the end; a gap
  // between the old end and the position is filled with zero bytes. Returns Count.
  std::size_t Write(const void* Buffer, std::size_t Count);
  // Returns the new position; it may lie beyond the end but never before the start.
  std::size_t Seek(std::ptrdiff_t Offset, TSeekOrigin Origin);
  // Shrinking keeps the memory; the position is pulled back to the new end if it lay beyond.
  void SetSize(std::size_t NewSize);
  // Frees the memory: size and position 0.
  void Clear();

 private:
  void Reserve(std::size_t Capacity);

  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  // Held by malloc, so that growing is a realloc: a large block is remapped, not copied.
  std::unique_ptr<char, Free> FMemory;
  std::size_t FCapacity = 0;
  std::size_t FSize = 0;
  std::size_t FPosition = 0;
};

}  // namespace veltrane
