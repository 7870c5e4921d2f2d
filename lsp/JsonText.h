#pragma once
// Writing JSON text straight into a string, for results with tens of thousands of symbols:
// building them as nlohmann::json values first costs several times the rest of the request.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::lsp {

// text, which must be UTF-8, as a JSON string with its quotes.
void AppendJsonString(std::string_view text, std::string& out);

// {"start":{"line":L,"character":0},"end":{"line":L,"character":endCharacter}}: a whole line.
void AppendLineRange(std::int32_t line, std::uint32_t endCharacter, std::string& out);

// {"start":{"line":L,"character":C},"end":{"line":L2,"character":C2}}.
void AppendRange(std::uint32_t startLine, std::uint32_t startCharacter, std::uint32_t endLine,
                 std::uint32_t endCharacter, std::string& out);
// The same written at at, which has room for kMaxRangeBytes; returns the end of what it wrote.
inline constexpr std::size_t kMaxRangeBytes = 100;
char* WriteRange(char* at, std::uint32_t startLine, std::uint32_t startCharacter,
                 std::uint32_t endLine, std::uint32_t endCharacter);

void AppendUnsigned(std::uint64_t value, std::string& out);

}  // namespace veltrane::lsp
