#pragma once
// Spreading independent jobs over threads.

#include <cstddef>
#include <functional>

namespace veltrane::lsp {

// The cores of the machine; at least 1.
unsigned CoreCount();

// Runs job(k) once for each k in [0, count), on up to workers threads, the caller's among them,
// and returns when all are done. Jobs are taken in order of k as threads become free.
void ParallelFor(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job);

}  // namespace veltrane::lsp
