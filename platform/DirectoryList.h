#pragma once
// Directory listings with the attributes the browser asks about.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// Device and inode: a directory walk compares them so that it never enters a directory twice
// (symbolic link cycles end).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
  bool operator<(const FileIdentity& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;  // a symbolic link to a directory counts as one
  bool isHidden = false;     // the name begins with "."
  bool isSystem = false;     // a device, pipe or socket: nothing a user edits
  FileIdentity identity;     // of what the entry stands for, links followed
};

// The order of a listing, as the add-in's original platform lists a directory: names compared
// with a-z folded to A-Z, ties by bytes. Walks and "the first found" follow it, so that neither
// depends on the order in which this file system happens to give its entries.
bool ListedBefore(std::string_view a, std::string_view b);

// Every entry of the directory but "." and "..", in listing order; a directory that does not
// exist or cannot be read lists nothing.
std::vector<DirectoryEntry> ListDirectory(std::string_view directory);

// The identity of an existing directory, links followed.
std::optional<FileIdentity> DirectoryIdentity(std::string_view directory);

// What an entry stands for, links followed; a dangling link, a device, a pipe or a socket is
// Other.
enum class EntryKind { File, Directory, Other };

struct DirectoryName {
  std::string name;
  EntryKind kind = EntryKind::Other;
  FileIdentity identity;  // of a directory only
};

// The entries of ListDirectory, in listing order, with their kinds, and the identities of the
// directories among them. The kind comes from the directory itself where the file system records
// it, and only directories, links and entries of unknown kind cost a stat (relative to the open
// directory), so that walking a large tree reads each directory once and stats little else. None
// when the directory cannot be opened (missing, not a directory, not readable).
std::optional<std::vector<DirectoryName>> ListDirectoryNames(std::string_view directory);

}  // namespace veltrane
