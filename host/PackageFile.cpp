/*
 * Reads an ELF header and its program header table through one descriptor and turns the first
 * mismatch into an Error. The checks run from the outside in: file type and size, magic, word size
 * and byte order, kind and processor, then the table and the segments it lists. Each step relies
 * on the ones before it, so their order matters: a field is used as an offset or a count only once
 * the header is known to have this program's layout.
 */
#include "host/PackageFile.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ReplaceFile.h"

namespace veltrane::hosteditor {

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

constexpr unsigned char kClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// The processor this program runs on: the loader refuses a package built for another, but only
// after it has read the file as one of its own.
#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#elif defined(__riscv)
constexpr int kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr int kMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr int kMachine = EM_S390;
#else
#error "the package check needs this processor's ELF machine number"
#endif

// Loops because pread may return fewer bytes than asked for. The end of the file before size bytes
// counts as failure, like a read error.
bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// offset + length, unless that passes end; written so that no sum overflows.
bool Within(std::uint64_t offset, std::uint64_t length, std::uint64_t end) {
  return offset <= end && length <= end - offset;
}

// Words the message for a range that Within refused: offset 4096 and length 8192 in a file of
// 10000 bytes give "reach byte 12288, the file has 10000".
std::string Reaching(const char* what, std::uint64_t offset, std::uint64_t length,
                     std::uint64_t size) {
  // A sum that overflows reaches past any file.
  const std::uint64_t reach = length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
  return std::string("truncated or garbled: ") + what + " reach byte " + std::to_string(reach) +
         ", the file has " + std::to_string(size);
}

}  // namespace

Status CheckPackageFile(const std::string& path) {
  auto fail = [&](const std::string& why) { return Error{ErrorKind::Corrupt, path + ": " + why}; };
  // Non-blocking, so that a FIFO put in the package's place does not hang the host.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) {
    // ENOTDIR means that a part of the path is no directory, so the package is just as missing as
    // with ENOENT.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return Error{missing ? ErrorKind::NotFound : ErrorKind::Unreadable,
                 SystemError(path, "cannot open")};
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so that the size belongs to the very file read below.
  if (::fstat(fd.get(), &st) != 0)
    return Error{ErrorKind::Unreadable, SystemError(path, "cannot look up")};
  if (!S_ISREG(st.st_mode)) return Error{ErrorKind::Unreadable, path + ": not a regular file"};
  const auto size = static_cast<std::uint64_t>(st.st_size);

  Header header{};
  const bool whole = size >= sizeof header && ReadAt(fd.get(), &header, sizeof header, 0);
  // A file shorter than the header still has its magic read, so that a cut package is reported as
  // truncated: 20 bytes starting with the ELF magic pass the next check and fail the one after.
  // The zeroed header matches no magic if this read fails.
  if (!whole && size >= SELFMAG) (void)ReadAt(fd.get(), &header, SELFMAG, 0);
  if (size < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return fail("not an ELF file, so no add-in package");
  if (!whole) {
    return fail("truncated: its ELF header needs " + std::to_string(sizeof header) +
                " bytes, the file has " + std::to_string(size));
  }
  // The identification bytes lie at the same place in every ELF file. The wider fields below mean
  // what they say only once word size and byte order match.
  if (header.e_ident[EI_CLASS] != kClass) {
    return fail(header.e_ident[EI_CLASS] == ELFCLASS32 ? "a 32-bit ELF file, for another system"
                                                       : "an ELF file of another word size");
  }
  if (header.e_ident[EI_DATA] != kByteOrder) return fail("an ELF file of the other byte order");
  if (header.e_type != ET_DYN) {
    return fail("an ELF file of type " + std::to_string(header.e_type) + ", not a shared object");
  }
  if (header.e_machine != kMachine) {
    return fail("an ELF file for another processor (machine " + std::to_string(header.e_machine) +
                ")");
  }
  if (header.e_phnum == 0) return fail("garbled: an ELF file without program headers");
  // The table is read straight into an array of ProgramHeader, so its entries must have exactly
  // that size.
  if (header.e_phentsize != sizeof(ProgramHeader)) {
    return fail("garbled: its program headers are " + std::to_string(header.e_phentsize) +
                " bytes each, not " + std::to_string(sizeof(ProgramHeader)));
  }
  // The count is a 16-bit field, so the product cannot overflow 64 bits, nor can the vector below
  // grow beyond 65535 entries.
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ProgramHeader);
  if (!Within(header.e_phoff, tableSize, size))
    return fail(Reaching("its program headers", header.e_phoff, tableSize, size));

  std::vector<ProgramHeader> segments(header.e_phnum);
  if (!ReadAt(fd.get(), segments.data(), tableSize, static_cast<off_t>(header.e_phoff)))
    return Error{ErrorKind::Unreadable, SystemError(path, "cannot read")};
  bool loadable = false;
  for (const ProgramHeader& segment : segments) {
    if (segment.p_type == PT_LOAD) {
      loadable = true;
      if (segment.p_filesz > segment.p_memsz)
        return fail("garbled: a segment holds more of the file than of memory");
    }
    // Holds for segments of every type, not just the loadable ones. One with no bytes in the file
    // must still start within it or at its end.
    if (!Within(segment.p_offset, segment.p_filesz, size))
      return fail(Reaching("its segments", segment.p_offset, segment.p_filesz, size));
  }
  if (!loadable) return fail("garbled: an ELF file without a loadable segment");
  return {};
}

}  // namespace veltrane::hosteditor
