// The package's entry points as the host calls them: plain C functions without arguments, found
// by name (exports.map). Their code is the add-in's (expert/); this checks the two agree.
#include <type_traits>

#include "expert/VeltraneExpert.h"

static_assert(std::is_same_v<decltype(&veltrane::Initialize), void (*)()>);
static_assert(std::is_same_v<decltype(&veltrane::Register), void (*)()>);
static_assert(std::is_same_v<decltype(&veltrane::Finalize), void (*)()>);
