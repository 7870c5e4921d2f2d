// The package's entry points as the host calls them: plain C functions without arguments, found
// by name (exports.map). Their code is the add-in's (expert/); naming them here checks that the
// two agree, and pulls them and all they need out of the core's archive.
#include "expert/VeltraneExpert.h"

namespace {

using EntryPoint = void (*)();

[[gnu::used]] const EntryPoint kEntryPoints[] = {&veltrane::Initialize, &veltrane::Register,
                                                 &veltrane::Finalize};

}  // namespace
