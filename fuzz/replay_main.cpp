// Runs a fuzz target once on every file of the folders named on the command line, in name order,
// without libFuzzer: the target's checks abort on a broken rule, which ends this program with the
// input's name as the last line printed. A folder that does not exist holds no inputs, but a run
// that found no input at all fails, so a seed folder that went missing cannot pass unseen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

// libFuzzer's mutation, which a target's own mutator calls; a replay never mutates.
extern "C" std::size_t LLVMFuzzerMutate(uint8_t*, std::size_t, std::size_t) {
  std::fprintf(stderr, "a replay does not mutate its inputs\n");
  std::abort();
}

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(argv[i], error), end; !error && it != end;
         it.increment(error))
      if (it->is_regular_file()) inputs.push_back(it->path());
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  for (const fs::path& input : inputs) {
    std::printf("%s\n", input.c_str());
    std::fflush(stdout);
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      return 1;
    }
    // A buffer of exactly the input's size, as libFuzzer hands it over: the sanitizers then see a
    // read past its end.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}
