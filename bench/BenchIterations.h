#pragma once

// Iterations of a measured benchmark: its usual count, or the fixed small
// count in TT_BENCH_ITERATIONS, which the instruction-count gates set so that
// a run under callgrind stays short and every run does the same work.
#include <cstdlib>

#include <benchmark/benchmark.h>

namespace benchiterations {

// The count from the environment, or 0 when it is unset or not a positive number.
inline long fromEnvironment() {
    const char* text = std::getenv("TT_BENCH_ITERATIONS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return *end == '\0' && n > 0 && n <= 1000000 ? n : 0;
}

// The usual count of a benchmark that fixes its own, unless one is asked for.
inline benchmark::IterationCount count(benchmark::IterationCount usual) {
    const long n = fromEnvironment();
    return n ? n : usual;
}

// For a benchmark the library sizes: the asked-for count, if any.
inline void fixedWhenAsked(benchmark::internal::Benchmark* b) {
    if (const long n = fromEnvironment()) b->Iterations(n);
}

} // namespace benchiterations
