// Reading one palette out of a bundle file at an arbitrary position. The input's first four bytes
// are the position (little-endian, signed), the rest is the bundle file. A read succeeds exactly
// when the whole palette lies inside the file and hands back those bytes; otherwise it fails with
// an I/O error naming the file. The colour tables made from a palette are checked too.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "palette/BundleFile.h"
#include "palette/ColourTables.h"
#include "shp/Errors.h"
#include "shp/ShpLayout.h"

namespace {
constexpr const char* kTarget = "palette_bundle_fuzzer";

// One file for the whole run, rewritten for every input; in memory where the system offers it.
const std::string& BundlePath() {
  static const std::string path = [] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = std::string(base) + "/shp-bundle-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data())) FuzzFail(kTarget, "cannot make a temporary folder");
    static std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    return folder + "/bundle.pal";
  }();
  return path;
}

void WriteBundle(const uint8_t* data, std::size_t size) {
  const int fd = ::open(BundlePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_CHECK(kTarget, fd >= 0, "cannot write the bundle file");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    FUZZ_CHECK(kTarget, n > 0, "cannot write the bundle file");
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int32_t position = ReadInt32(data);
  const uint8_t* bundle = data + 4;
  const std::size_t bundleSize = size - 4;
  WriteBundle(bundle, bundleSize);

  const int64_t start = int64_t{position} * 768;
  const bool inside = position >= 0 && start + 768 <= static_cast<int64_t>(bundleSize);
  TPaletteBytes palette{};
  try {
    palette = ReadBundlePalette(BundlePath(), position);
  } catch (const EInOutError& failure) {
    FUZZ_CHECK(kTarget, !inside,
               "a palette inside the file was not read: " + std::string(failure.what()));
    FUZZ_CHECK(kTarget, std::string(failure.what()).find(BundlePath()) != std::string::npos,
               "the failure does not name the file");
    return 0;
  }
  FUZZ_CHECK(kTarget, inside, "a palette outside the file was read");
  FUZZ_CHECK(kTarget, std::memcmp(palette.data(), bundle + start, palette.size()) == 0,
             "the palette's bytes differ from the file's");

  const TColourTables tables = TablesFromBundlePalette(palette);
  for (int i = 0; i < 256; ++i) {
    const int r = (palette[3 * i] * 4) % 256, g = (palette[3 * i + 1] * 4) % 256,
              b = (palette[3 * i + 2] * 4) % 256;
    FUZZ_CHECK(kTarget, tables.Colours[i] == RGBColour(r, g, b),
               "a colour is not the scaled entry");
    const auto grey = static_cast<uint8_t>(std::lround((r + g + b) / 3.0));
    FUZZ_CHECK(kTarget, tables.Greys[i] == RGBColour(grey, grey, grey),
               "a grey is not the rounded mean of the entry");
  }
  return 0;
}
