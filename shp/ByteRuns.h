#pragma once
// How far a run of one byte value goes, along a canvas column (columns are contiguous). A flood
// fill spends most of its time finding where runs end, and a content box is found by skipping the
// transparent run at each end of a column, so whole words are compared at once, four at a time
// while they all match.
//
// They stay functions of their own rather than being copied into each loop that calls them: a fill
// of a large frame measured about a tenth slower with them inlined into its walk.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_runs_detail {

inline constexpr uint64_t kEveryByte = 0x0101010101010101ull;

inline uint64_t Word(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// How many bytes ahead of a long scan are asked for early. The processor fetches ahead of a scan
// by itself only within a page, and a column of a tall frame is a page or more: without this,
// every column of a large fill would begin by waiting for main memory.
inline constexpr std::size_t kFetchAhead = 512;

}  // namespace byte_runs_detail

// How many of the bytes p[0], p[1], ... p[n - 1] hold `value` before the first that does not.
[[gnu::noinline]] inline std::size_t RunForward(const uint8_t* p, std::size_t n, uint8_t value) {
  using namespace byte_runs_detail;
  const uint64_t all = kEveryByte * value;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    if (i % 64 == 0) __builtin_prefetch(p + i + kFetchAhead);
    if (((Word(p + i) ^ all) | (Word(p + i + 8) ^ all) | (Word(p + i + 16) ^ all) |
         (Word(p + i + 24) ^ all)) != 0)
      break;
  }
  for (; i + 8 <= n; i += 8)
    if (Word(p + i) != all) break;
  while (i < n && p[i] == value) ++i;
  return i;
}

// How many of the bytes p[-1], p[-2], ... p[-n] hold `value` before the first that does not.
[[gnu::noinline]] inline std::size_t RunBackward(const uint8_t* p, std::size_t n, uint8_t value) {
  using namespace byte_runs_detail;
  const uint64_t all = kEveryByte * value;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const uint8_t* q = p - i - 32;
    if (((Word(q) ^ all) | (Word(q + 8) ^ all) | (Word(q + 16) ^ all) | (Word(q + 24) ^ all)) != 0)
      break;
  }
  for (; i + 8 <= n; i += 8)
    if (Word(p - i - 8) != all) break;
  while (i < n && p[-1 - static_cast<std::ptrdiff_t>(i)] == value) ++i;
  return i;
}
