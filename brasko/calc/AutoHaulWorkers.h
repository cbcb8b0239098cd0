// Worker threads of the automatic haul's sweeps: small jobs stay on the
// calling thread, large ones are spread over the cores. Internal to
// brasko/calc.
#pragma once

#include "platform/core/Workers.h"

namespace brasko::haul_workers {

// Threads for a job of about `work` simple steps: one for small jobs, where
// starting threads would cost more than they save.
inline int WorkerCount(double work) { return platform::WorkerCount(work, 2e6); }

using platform::FillAndConsumeInOrder;
using platform::ParallelFor;
using platform::RunOnWorkers;

}  // namespace brasko::haul_workers
