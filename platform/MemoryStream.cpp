/*
 * Keeps a byte block that grows as it is written to or resized. Write and SetSize get room through
 * Reserve and zero what lies between the old end and the new, as a shrunken stream may still hold
 * old bytes there. Seek moves just the position.
 */
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace veltrane {

std::size_t TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  if (Count == 0) return 0;
  const std::size_t end = FPosition + Count;
  // Doubling spares a run of small writes a realloc each: 3 bytes at position 10 of a 10-byte
  // block get 20.
  if (end > FCapacity) Reserve(std::max(end, FCapacity * 2));
  if (FPosition > FSize) std::memset(FMemory.get() + FSize, 0, FPosition - FSize);
  std::memcpy(FMemory.get() + FPosition, Buffer, Count);
  FPosition = end;
  FSize = std::max(FSize, end);
  return Count;
}

std::size_t TMemoryStream::Seek(std::ptrdiff_t Offset, TSeekOrigin Origin) {
  std::ptrdiff_t base = 0;
  switch (Origin) {
    case TSeekOrigin::soBeginning:
      break;
    case TSeekOrigin::soCurrent:
      base = static_cast<std::ptrdiff_t>(FPosition);
      break;
    case TSeekOrigin::soEnd:
      base = static_cast<std::ptrdiff_t>(FSize);
      break;
  }
  FPosition = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, base + Offset));
  return FPosition;
}

void TMemoryStream::SetSize(std::size_t NewSize) {
  if (NewSize > FCapacity) Reserve(NewSize);
  if (NewSize > FSize) std::memset(FMemory.get() + FSize, 0, NewSize - FSize);
  FSize = NewSize;
  FPosition = std::min(FPosition, FSize);
}

void TMemoryStream::Clear() {
  FMemory.reset();
  FCapacity = FSize = FPosition = 0;
}

void TMemoryStream::Reserve(std::size_t Capacity) {
  // On failure the old block stays valid and owned by FMemory; on success realloc has already
  // disposed of it, so the old pointer is released, not freed.
  char* memory = static_cast<char*>(std::realloc(FMemory.get(), Capacity));
  if (!memory) throw std::bad_alloc();
  (void)FMemory.release();
  FMemory.reset(memory);
  FCapacity = Capacity;
}

}  // namespace veltrane
