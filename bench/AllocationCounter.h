#pragma once
// Counts every heap allocation of the process (the benchmark programs replace operator new).

/// Allocations made since the program started.
long long AllocationCount();
