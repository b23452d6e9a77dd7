#pragma once
// The baseline of undo rows: every byte of a frame read from one place and written to another.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void CopyFrameBytesEachIteration(benchmark::State& state, std::size_t bytes) {
  std::vector<uint8_t> frame(bytes, 5);
  std::vector<uint8_t> saved(frame.size(), 6);
  for (auto _ : state) {
    std::memcpy(frame.data(), saved.data(), frame.size());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
    saved.swap(frame);
  }
}
