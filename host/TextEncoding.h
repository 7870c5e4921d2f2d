#pragma once
// A source file's bytes as the editor holds them (UTF-8) and back, in the encoding the file had:
// an editor must not change a file's encoding, nor drop what follows a NUL, on a save.

#include <optional>
#include <string>
#include <string_view>

namespace veltrane::hosteditor {

enum class SourceEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1252 };

struct DecodedSource {
  std::string text;  // UTF-8, the byte-order mark left out
  SourceEncoding encoding = SourceEncoding::Utf8;
};

// UTF-16 behind its mark is read as such when every code unit decodes; valid UTF-8 stays as it
// is; anything else is read as Windows-1252, as the add-in reads it, so that a save writes back
// every byte that was read.
DecodedSource DecodeSource(std::string_view bytes);

// The bytes to write; none when the text holds a character the encoding cannot hold.
std::optional<std::string> EncodeSource(std::string_view text, SourceEncoding encoding);

const char* EncodingName(SourceEncoding encoding);

}  // namespace veltrane::hosteditor
