#pragma once
// Heap allocations counted by the benchmark program's replaced operator new, only while counting
// is switched on (so set-up and other benchmarks cost nothing extra). With CRASHFIRE_ALLOC_TRACE=1
// set, the call stacks of the counted allocations are printed at exit.
namespace bench {
void StartCountingAllocations();
// Allocations since the last start; counting stops.
long long StopCountingAllocations();
}  // namespace bench
