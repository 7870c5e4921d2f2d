#pragma once
// Text written into JSON documents.

#include <string>
#include <string_view>

namespace veltrane {

// Appends text as a JSON string, quotes included: '"', '\' and the control characters below 32
// escaped, everything else as it is. Text that is not valid UTF-8 (a file name, say) is taken as
// Windows-1252, as the add-in reads such text, so that the document stays valid.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace veltrane
