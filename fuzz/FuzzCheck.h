#pragma once
// What every fuzz target shares: a check that stops the run with a message (libFuzzer keeps the
// input that caused it), and the memory a single input may make the core allocate.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Stops the run: the input broke a rule the core promises. abort() is what libFuzzer and the
// sanitizers report as a crash and save the input for.
[[noreturn]] inline void FuzzFail(const char* target, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", target, what.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(target, condition, what)   \
  do {                                        \
    if (!(condition)) FuzzFail(target, what); \
  } while (0)

// Canvas bytes one input may claim. The memory guard lets a file claim all the memory the machine
// has available, which is right for the editor but would make libFuzzer report every large claim
// as running out of memory; the decoding paths are the same at any size, so inputs that claim
// more than this are passed over, unless they claim more than the physical memory, which the guard
// refuses whatever is available.
inline constexpr uint64_t kFuzzCanvasBudget = uint64_t{256} << 10;
