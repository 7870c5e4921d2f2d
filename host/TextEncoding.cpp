#include "host/TextEncoding.h"

#include "platform/SourceText.h"

namespace veltrane::hosteditor {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

DecodedSource DecodeSource(std::string_view bytes) {
  if (bytes.starts_with(kBom) && IsValidUtf8(bytes.substr(kBom.size())))
    return {std::string(bytes.substr(kBom.size())), SourceEncoding::Utf8WithBom};
  if (IsValidUtf8(bytes)) return {std::string(bytes), SourceEncoding::Utf8};
  return {Windows1252ToUtf8(bytes), SourceEncoding::Windows1252};
}

std::optional<std::string> EncodeSource(std::string_view text, SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Utf8:
      return std::string(text);
    case SourceEncoding::Utf8WithBom: {
      std::string out(kBom);
      out.append(text);
      return out;
    }
    case SourceEncoding::Windows1252:
      return Utf8ToWindows1252(text);
  }
  return std::nullopt;
}

const char* EncodingName(SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Utf8:
      return "UTF-8";
    case SourceEncoding::Utf8WithBom:
      return "UTF-8 with BOM";
    case SourceEncoding::Windows1252:
      return "Windows-1252";
  }
  return "";
}

}  // namespace veltrane::hosteditor
