#include "png/PngMemory.h"

#include <png.h>

#include "base/Quoted.h"
#include "shp/MemoryGuard.h"

namespace {

// The largest ancillary chunk libpng holds at once, with room for its inflate state.
constexpr uint64_t kLibpngWorkingBytes = PNG_USER_CHUNK_MALLOC_MAX + 1024 * 1024;

constexpr uint64_t kMiB = 1024 * 1024;

}  // namespace

uint64_t PngReadBytesNeeded(uint32_t width, uint32_t height) {
  const uint64_t w = width;
  // A row of libpng's is its pixels plus the filter byte, on a block aligned to 16 bytes.
  const uint64_t libpngRow = 8 * w + 1 + 48;
  return w * height + 4 * w + 2 * libpngRow + kLibpngWorkingBytes;
}

void CheckPngReadFits(const std::string& fileName, const TPngHeader& header) {
  const uint64_t needed = PngReadBytesNeeded(header.Width, header.Height);
  const uint64_t available = AvailableMemoryBytes();
  if (available == 0 || needed <= available) return;
  throw EPngError("Cannot read " + Quoted(fileName) + ": its " + std::to_string(header.Width) +
                  " x " + std::to_string(header.Height) + " pixels would need " +
                  std::to_string(needed / kMiB) + " MiB of memory, more than the " +
                  std::to_string(available / kMiB) + " MiB this machine has available.");
}
