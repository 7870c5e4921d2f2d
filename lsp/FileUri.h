#pragma once
// file: URIs and the paths they name.

#include <string>
#include <string_view>

namespace veltrane::lsp {

// "file:///a%20b/c.pas" gives "/a b/c.pas"; false for another scheme, a remote host, a
// relative path or a bad escape.
[[nodiscard]] bool FileUriToPath(std::string_view uri, std::string* path);

// The URI of an absolute path; every byte but letters, digits, "/" and "-._~" is escaped.
std::string PathToFileUri(std::string_view path);

}  // namespace veltrane::lsp
