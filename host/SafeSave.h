#pragma once
// Saving a file so that no crash, full disk or failed write leaves it half written.

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace veltrane::hosteditor {

// Writes bytes as the file's new text. Usually to a temporary file in the file's directory,
// synced and renamed over the file, which keeps its permissions (and its owner, where the process
// may set it). A file with more than one hard link is written in place instead, so that every
// link sees the new text: after a complete copy of its old text beside it, which is removed once
// the new text is synced. A symbolic link is followed: its target is written, the link stays.
// NotWritable, with "PATH: why", when the file could not be written (NotFound when it is a link
// to nowhere); it then holds its old text (or, should even putting that back fail, the message
// names the copy that holds it).
Status SaveFileSafely(const std::string& path, std::string_view bytes);

}  // namespace veltrane::hosteditor
