#pragma once
// Writing JSON text straight into a string, for results with tens of thousands of symbols:
// building them as nlohmann::json values first costs several times the rest of the request.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::lsp {

// text, which must be UTF-8, as a JSON string with its quotes.
void AppendJsonString(std::string_view text, std::string& out);

// {"start":{"line":L,"character":0},"end":{"line":L,"character":endCharacter}}: a whole line.
void AppendLineRange(std::int32_t line, std::uint32_t endCharacter, std::string& out);

}  // namespace veltrane::lsp
