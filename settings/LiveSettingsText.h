#pragma once
// The seventeen settings as the consumers read them live, for tools and tests.

#include <string>

namespace veltrane {

// One "NAME=VALUE" line a setting, in the order they are stored, Booleans as 0 and 1; "no
// options" when there is no options instance.
std::string LiveSettingsText();

}  // namespace veltrane
